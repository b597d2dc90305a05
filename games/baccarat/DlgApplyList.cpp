// The banker queue window and the record window of the baccarat view.
#include "games/baccarat/DlgApplyList.h"
#include "games/baccarat/res/BaccaratViewIds.h"

BEGIN_MESSAGE_MAP(CDlgApplyList, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgApplyList::CDlgApplyList() : CDialog(IDD_DLG_APPLY_LIST) {}

CDlgApplyList::~CDlgApplyList() {}

// Binds the list to its window. The handle tests in the other methods depend on this, since the
// handle is null before it.
void CDlgApplyList::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_APPLY_LIST, m_AppyUserList);
}

BOOL CDlgApplyList::OnInitDialog() {
    // The base call runs the data exchange that binds the list, so it must come before the columns
    // are inserted.
    CDialog::OnInitDialog();
    m_AppyUserList.InsertColumn(0, L"申请玩家", LVCFMT_LEFT, 150);
    m_AppyUserList.InsertColumn(1, L"游戏币", LVCFMT_LEFT, 100);
    // The list's background picture is the program's bitmap 193.
    wchar_t szModule[MAX_PATH] = L"";
    ::GetModuleFileNameW(AfxGetInstanceHandle(), szModule, MAX_PATH);
    CString strImage;
    // Resource type 2 is a bitmap, and the address names this module's own file.
    strImage.Format(L"res://%s/#2/#%d", szModule, IDB_APPLY_LIST_BACK);
    LVBKIMAGEW Image = {};
    Image.ulFlags = LVBKIF_SOURCE_URL | LVBKIF_STYLE_TILE;
    // The structure wants a writable pointer; strImage must live until the message has been sent.
    Image.pszImage = const_cast<LPWSTR>((LPCWSTR)strImage);
    ::SendMessageW(m_AppyUserList.m_hWnd, LVM_SETBKIMAGEW, 0, (LPARAM)&Image);
    // Without a text background colour the picture shows through behind the rows.
    m_AppyUserList.SetTextBkColor(CLR_NONE);
    m_AppyUserList.SetTextColor(RGB(232, 245, 3));
    return TRUE;
}

void CDlgApplyList::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive while the dialog is being created, before the list is bound.
    if (m_AppyUserList.m_hWnd != nullptr) m_AppyUserList.MoveWindow(0, 0, cx, cy);
}

// Searches from the top and returns the first row whose name matches exactly, case included. A
// missing window, a null name and an unknown name all give -1.
int CDlgApplyList::FindRow(const wchar_t* pszUserName) {
    if (m_AppyUserList.m_hWnd == nullptr || pszUserName == nullptr) return -1;
    const int nCount = m_AppyUserList.GetItemCount();
    for (int i = 0; i < nCount; i++)
        if (m_AppyUserList.GetItemText(i, 0) == pszUserName) return i;
    return -1;
}

// Appends at the end, so the rows stay in the order of insertion. A name already in the list gets
// a second row, and the chair number is not kept.
void CDlgApplyList::InsertUser(const tagApplyUser& ApplyUser) {
    if (m_AppyUserList.m_hWnd == nullptr) return;
    CString strScore;
    strScore.Format(L"%I64d", ApplyUser.lUserScore);
    const int nItem = m_AppyUserList.InsertItem(m_AppyUserList.GetItemCount(), ApplyUser.strUserName);
    if (nItem >= 0) m_AppyUserList.SetItemText(nItem, 1, strScore);
}

// Rewrites the score only, so the player keeps the same place in the queue.
int CDlgApplyList::UpdateUser(const tagApplyUser& ApplyUser) {
    const int nItem = FindRow(ApplyUser.strUserName);
    if (nItem < 0) return -1;
    CString strScore;
    strScore.Format(L"%I64d", ApplyUser.lUserScore);
    m_AppyUserList.SetItemText(nItem, 1, strScore);
    return nItem;
}

// Matches by name alone, so the caller may leave the score at 0. One row is removed per call, and
// an unknown name changes nothing.
void CDlgApplyList::DeleteUser(const tagApplyUser& ApplyUser) {
    const int nItem = FindRow(ApplyUser.strUserName);
    if (nItem >= 0) m_AppyUserList.DeleteItem(nItem);
}

bool CDlgApplyList::FindUser(const wchar_t* pszUserName) { return FindRow(pszUserName) >= 0; }

void CDlgApplyList::ClearAll() {
    if (m_AppyUserList.m_hWnd != nullptr) m_AppyUserList.DeleteAllItems();
}

int CDlgApplyList::GetUserCount() { return m_AppyUserList.m_hWnd != nullptr ? m_AppyUserList.GetItemCount() : 0; }

// Needs a created list and an index below GetUserCount().
CString CDlgApplyList::GetUserName(int nIndex) { return m_AppyUserList.GetItemText(nIndex, 0); }

// Returns the score as the decimal text that InsertUser or UpdateUser wrote, under the same
// conditions as GetUserName.
CString CDlgApplyList::GetUserScore(int nIndex) { return m_AppyUserList.GetItemText(nIndex, 1); }

BEGIN_MESSAGE_MAP(CDlgGameRecord, CSkinDialogEx)
END_MESSAGE_MAP()

CDlgGameRecord::CDlgGameRecord() : CSkinDialogEx(IDD_DLG_RECORD) {}

CDlgGameRecord::~CDlgGameRecord() {}

void CDlgGameRecord::DoDataExchange(CDataExchange* pDX) {
    CSkinDialogEx::DoDataExchange(pDX);
    // m_RecordList has no window before this exchange has run.
    DDX_Control(pDX, IDC_RECORD_LIST, m_RecordList);
}

BOOL CDlgGameRecord::OnInitDialog() {
    CSkinDialogEx::OnInitDialog();
    return TRUE;
}
