/*
 * Finds tables by the five check buttons, one hit for each press of the search button. FillSearch
 * turns the checks and the last hit into a record, the room item searches with it and leaves its
 * answer in the same record, and OnSearch scrolls the table frame to that table and attaches the
 * preview. OnQuickJoin then takes the table from the preview and clicks a free chair through the
 * room's table sink. The frame and the room item must be set before the first search. m_wLastTable
 * carries the position from one search to the next.
 */
#include "hall/room/DlgSearchTable.h"

#include "components/courier/Courier.h"
#include "components/courier/HintMsgBox.h"

#define ASSERT_SEARCH(cond) AssertCode((cond), L"DlgSearchTable", __LINE__)

namespace {
const COLORREF kCheckTextColor = RGB(203, 213, 222);
const COLORREF kBackColor = RGB(38, 84, 140);

struct tagSearchCheck {
    UINT uID;
    const wchar_t* pszText;
    bool bDefault;
};
// Drives creation, defaults and the painted panel. Each uID needs a case in FindCheck, because
// OnInitDialog and ResetOptions use the pointer it returns without a null test.
const tagSearchCheck kChecks[] = {
    {IDC_SEARCH_ONE_NULL, L"还有一个空位的游戏桌", true},
    {IDC_SEARCH_TWO_NULL, L"还有两个空位的游戏桌", true},
    {IDC_SEARCH_NOT_FULL, L"不全空的游戏桌", true},
    {IDC_SEARCH_ALL_NULL, L"全空的游戏桌", false},
    {IDC_SEARCH_FILTER_PASS, L"不寻找设置了密码的游戏桌", true},
};
}  // namespace

BEGIN_MESSAGE_MAP(CDlgSearchTable, CRgnDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_SEARCH_QUICK_JOIN, OnQuickJoin)
END_MESSAGE_MAP()

CDlgSearchTable::CDlgSearchTable(CWnd* pParent)
    : CRgnDialog(IDD_SEARCH_TABLE, pParent), m_wLastTable(INVALID_TABLE), m_pTableFrame(nullptr),
      m_pRoomViewItem(nullptr) {}

// The window has to go here, while the member buttons and the preview attached to it still exist;
// they are gone by the time the base destructor runs.
CDlgSearchTable::~CDlgSearchTable() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgSearchTable::SetTableFrameView(ITableFrameView* pFrame) {
    ASSERT_SEARCH(pFrame != nullptr);
    m_pTableFrame = pFrame;
    m_SingleTableView.SetTableFrameView(pFrame);
}

void CDlgSearchTable::SetRoomViewItem(IRoomViewItem* pRoom) {
    ASSERT_SEARCH(pRoom != nullptr);
    m_pRoomViewItem = pRoom;
    m_SingleTableView.SetTableFrameSink(pRoom);
}

CCheckButton* CDlgSearchTable::FindCheck(UINT uID) {
    switch (uID) {
    case IDC_SEARCH_ONE_NULL: return &m_ckOneNull;
    case IDC_SEARCH_TWO_NULL: return &m_ckTwoNull;
    case IDC_SEARCH_NOT_FULL: return &m_ckNotFull;
    case IDC_SEARCH_ALL_NULL: return &m_ckAllNull;
    case IDC_SEARCH_FILTER_PASS: return &m_ckFilterPass;
    default: return nullptr;
    }
}

bool CDlgSearchTable::ShowDialog(CWnd* pParent) {
    if (GetSafeHwnd() == nullptr) {
        if (!Create(IDD_SEARCH_TABLE, pParent)) return false;
    } else {
        // A new window gets its defaults from OnInitDialog, so only one that is already open is
        // reset here.
        ResetOptions();
    }
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return true;
}

BOOL CDlgSearchTable::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"查找座位");
    m_btSearch.SubclassDlgItem(IDOK, this);
    m_btExit.SubclassDlgItem(IDCANCEL, this);
    m_btQuickJoin.SubclassDlgItem(IDC_SEARCH_QUICK_JOIN, this);
    m_btSearch.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255));
    m_btQuickJoin.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255));
    m_btExit.SetTextColor(RGB(154, 51, 52), RGB(255, 255, 255));
    for (const tagSearchCheck& c : kChecks) {
        CCheckButton* pCheck = FindCheck(c.uID);
        if (pCheck->SubclassDlgItem(c.uID, this))
            pCheck->SetCheckButton(false, c.pszText, kBackColor, kCheckTextColor, 6, nullptr, 0, true);
    }
    // The hidden placeholder gives the preview its position, turned from screen to client
    // coordinates. Without it the preview is 200 by 200 in the corner.
    CRect rcPreview(0, 0, 200, 200);
    if (CWnd* pPlace = GetDlgItem(IDC_SEARCH_PREVIEW_PLACE)) {
        pPlace->GetWindowRect(&rcPreview);
        ScreenToClient(&rcPreview);
        pPlace->ShowWindow(SW_HIDE);
    }
    m_SingleTableView.CreateView(this, rcPreview, IDC_SEARCH_PREVIEW);
    ResetOptions();
    return TRUE;
}

void CDlgSearchTable::ResetOptions() {
    m_wLastTable = INVALID_TABLE;
    for (const tagSearchCheck& c : kChecks) {
        CCheckButton* pCheck = FindCheck(c.uID);
        if (pCheck->GetSafeHwnd() != nullptr) pCheck->SetToChecked(c.bDefault);
    }
    if (m_btQuickJoin.GetSafeHwnd() != nullptr) m_btQuickJoin.EnableWindow(FALSE);
}

// Does nothing for an unknown id or before the window exists. ShowDialog puts the defaults back,
// so options must be set after it.
void CDlgSearchTable::SetOption(UINT uID, bool bChecked) {
    CCheckButton* pCheck = FindCheck(uID);
    if (pCheck != nullptr && pCheck->GetSafeHwnd() != nullptr) pCheck->SetToChecked(bChecked);
}

void CDlgSearchTable::FillSearch(tagSearchTable& Search) {
    memset(&Search, 0, sizeof(Search));
    Search.bOneNull = m_ckOneNull.GetCheckStatus() ? 1 : 0;
    Search.bTwoNull = m_ckTwoNull.GetCheckStatus() ? 1 : 0;
    Search.bAllNull = m_ckAllNull.GetCheckStatus() ? 1 : 0;
    Search.bNotFull = m_ckNotFull.GetCheckStatus() ? 1 : 0;
    Search.bFilterPass = m_ckFilterPass.GetCheckStatus() ? 1 : 0;
    // The search resumes behind the last hit: after table 7 it starts at 8. The cast wraps 65535 +
    // 1 to 0.
    Search.wStartTableID = (WORD)(m_wLastTable + 1);
    // Preset, so that a search that writes no result reads as no hit.
    Search.wResultTableID = INVALID_TABLE;
    Search.wResultChairID = INVALID_CHAIR;
}

void CDlgSearchTable::OnPaint() {
    CRgnDialog::OnPaint();
    // The options stand on a panel of their text's background.
    CRect rcPanel(0, 0, 0, 0);
    for (const tagSearchCheck& c : kChecks) {
        CWnd* pCheck = GetDlgItem(c.uID);
        if (pCheck == nullptr) continue;
        CRect rc;
        pCheck->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rcPanel.IsRectEmpty()) rcPanel = rc;
        else rcPanel.UnionRect(&rcPanel, &rc);
    }
    if (rcPanel.IsRectEmpty()) return;
    // Checks at (10,20,110,40) and (10,50,150,70) unite to (10,20,150,70), and the panel becomes
    // (2,12,158,78).
    rcPanel.InflateRect(8, 8);
    CClientDC dc(this);
    dc.FillSolidRect(&rcPanel, kBackColor);
    dc.Draw3dRect(&rcPanel, RGB(255, 255, 255), RGB(255, 255, 255));
}

void CDlgSearchTable::OnSearch() {
    tagSearchTable Search;
    FillSearch(Search);
    ASSERT_SEARCH(m_pRoomViewItem != nullptr);
    if (m_pRoomViewItem == nullptr) return;
    m_pRoomViewItem->SearchGameTable(&Search);
    m_wLastTable = Search.wResultTableID;
    // A table the frame has no view for counts as not found too. Forgetting the last hit makes the
    // next press start over.
    if (m_wLastTable == INVALID_TABLE || m_pTableFrame == nullptr ||
        m_pTableFrame->GetTableView(m_wLastTable) == nullptr) {
        m_wLastTable = INVALID_TABLE;
        ShowInformation(L"抱歉，暂时不能找到符合您所要求的游戏桌，请调整搜索选项或者稍后再次尝试！", 5,
                        MB_ICONINFORMATION);
        return;
    }
    m_btQuickJoin.EnableWindow(TRUE);
    m_pTableFrame->EnsureVisibleTable(m_wLastTable);
    m_pTableFrame->AttachSingleTableView(m_wLastTable, &m_SingleTableView);
}

void CDlgSearchTable::OnQuickJoin() {
    if (m_pTableFrame == nullptr || m_pRoomViewItem == nullptr) return;
    // The preview's table is the one the player sees; m_wLastTable may have been reset by a later
    // search without a hit.
    WORD wTable = m_SingleTableView.GetTableID();
    WORD wChair = INVALID_CHAIR;
    // Chairs are counted again at the click, since the table may have filled since the search. The
    // call also fills wChair, so it must stand before the test of wChair.
    if (wTable == INVALID_TABLE || m_pTableFrame->GetNullChairCount(wTable, wChair) == 0 || wChair == INVALID_CHAIR) {
        ShowInformation(L"此游戏桌已经满人了，无法加入此游戏桌，请重新搜索后再次尝试！", 30, MB_ICONINFORMATION);
        return;
    }
    ITableFrameSink* pSink =
        static_cast<ITableFrameSink*>(m_pRoomViewItem->QueryInterface(IID_ITableFrameSink, VER_ITableFrameSink));
    ASSERT_SEARCH(pSink != nullptr);
    if (pSink == nullptr) return;
    pSink->OnTableLeftClick(wTable, wChair, true);
    // Tested again after the click, so a window closed meanwhile is not destroyed twice.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}
