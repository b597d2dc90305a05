/*
 * Searches a room's users by name and id and shows the matches in a list. OnFind reads the two
 * fields, lets CollectFoundUsers gather the items from the room's user manager and inserts them as
 * rows. The rows refer to the room's own user items, so UpdateUserItem and DeleteUserItem must be
 * called as those change or go. SetListOptions has to run before ShowDialog creates the window,
 * because OnInitDialog is where the options are applied.
 */
#include "hall/room/DlgFindUser.h"

#include <string.h>
#include <wchar.h>
#include <wctype.h>
#include <algorithm>
#include <string>

#include "components/courier/HintMsgBox.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/room/RoomViewItem.h"

namespace {
// Reads at most nMax characters, so the text need not be terminated within them.
std::wstring Lower(const wchar_t* pszText, size_t nMax) {
    std::wstring s(pszText, wcsnlen(pszText, nMax));
    for (wchar_t& c : s) c = (wchar_t)towlower(c);
    return s;
}
}  // namespace

void CollectFoundUsers(IUserManager* pIUserManager, const wchar_t* pszName, DWORD dwUserID,
                       std::vector<IUserItem*>& Users) {
    Users.clear();
    if (pIUserManager == nullptr) return;
    std::wstring strName = Lower(pszName != nullptr ? pszName : L"", 32);
    // An empty search text would be found in any name, so it selects nobody here.
    if (!strName.empty()) {
        for (WORD i = 0;; i++) {
            IUserItem* pItem = pIUserManager->EnumUserItem(i);
            if (pItem == nullptr) break;
            if (Lower(pItem->GetUserName(), 32).find(strName) != std::wstring::npos) Users.push_back(pItem);
        }
    }
    if (dwUserID != 0) {
        IUserItem* pItem = pIUserManager->SearchUserItem(dwUserID);
        // A user who already matched by name is not added a second time.
        if (pItem != nullptr && std::find(Users.begin(), Users.end(), pItem) == Users.end()) Users.push_back(pItem);
    }
}

bool ApplyUserListColumns(CUserListView& List, const void* pColumnBlock, WORD wSize) {
    if (pColumnBlock == nullptr || wSize < sizeof(WORD)) return false;
    WORD wCount = 0;
    memcpy(&wCount, pColumnBlock, sizeof(WORD));
    // The count in the block is not relied on: it is cut to the whole columns the bytes can hold,
    // then to the size of Items. A count of 5 with bytes for 3 columns gives 3.
    WORD wHeld = (WORD)((wSize - sizeof(WORD)) / sizeof(tagColumnItem));
    if (wCount > wHeld) wCount = wHeld;
    if (wCount > ROOM_COLUMN_MAX) wCount = ROOM_COLUMN_MAX;
    tagColumnItem Items[ROOM_COLUMN_MAX];
    memcpy(Items, static_cast<const BYTE*>(pColumnBlock) + sizeof(WORD), wCount * sizeof(tagColumnItem));
    return List.SetColumnDescribe(Items, wCount);
}

BEGIN_MESSAGE_MAP(CDlgFindUser, CRgnDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(NM_RCLICK, IDC_FIND_USER_LIST, OnListRClick)
END_MESSAGE_MAP()

CDlgFindUser::CDlgFindUser(CWnd* pParent)
    : CRgnDialog(IDD_FIND_USER, pParent), m_pRoomViewItem(nullptr), m_wServerType(0), m_wKindID(0),
      m_bEditFixed(false) {}

// The window goes while the list and button members still exist, as they are attached to its
// controls.
CDlgFindUser::~CDlgFindUser() {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgFindUser::SetListOptions(WORD wServerType, WORD wKindID, const void* pColumnBlock, WORD wColumnSize) {
    m_wServerType = wServerType;
    m_wKindID = wKindID;
    m_ColumnBlock.assign(static_cast<const BYTE*>(pColumnBlock), static_cast<const BYTE*>(pColumnBlock) + wColumnSize);
}

// Closing the dialog destroys the window but not the object, so a later call creates it again with
// the stored options.
bool CDlgFindUser::ShowDialog(CWnd* pParent) {
    if (GetSafeHwnd() == nullptr && !Create(IDD_FIND_USER, pParent)) return false;
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    return true;
}

BOOL CDlgFindUser::OnInitDialog() {
    CRgnDialog::OnInitDialog();
    SetWindowText(L"查找玩家");
    // A newly created window has its template height again, so the correction in OnShowWindow is
    // due once more.
    m_bEditFixed = false;
    HWND hList = ::GetDlgItem(GetSafeHwnd(), IDC_FIND_USER_LIST);
    // The list calls below act on the control's window, so subclassing has to succeed first.
    if (hList != nullptr && m_UserListView.SubclassWindow(hList)) {
        m_UserListView.SetServerType(m_wServerType);
        m_UserListView.InitUserListView();
        m_UserListView.SetRankManager(g_GlobalUnits.m_GameRankManagerModule.m_pInterface);
        if (!m_ColumnBlock.empty()) ApplyUserListColumns(m_UserListView, m_ColumnBlock.data(), (WORD)m_ColumnBlock.size());
    }
    SendDlgItemMessage(IDC_FIND_USER_NAME, EM_LIMITTEXT, 32, 0);
    m_btFind.SubclassDlgItem(IDOK, this);
    m_btClose.SubclassDlgItem(IDCANCEL, this);
    m_btFind.SetTextColor(RGB(0, 50, 101), RGB(255, 255, 255));
    m_btClose.SetTextColor(RGB(154, 51, 52), RGB(255, 255, 255));
    return TRUE;
}

void CDlgFindUser::OnShowWindow(BOOL bShow, UINT nStatus) {
    CRgnDialog::OnShowWindow(bShow, nStatus);
    // Done once per window; otherwise the edit would lose another pixel of height with each
    // showing, say 20, 19, 18.
    if (!bShow || m_bEditFixed) return;
    m_bEditFixed = true;
    CWnd* pEdit = GetDlgItem(IDC_FIND_USER_NAME);
    if (pEdit == nullptr) return;
    CRect rc;
    pEdit->GetWindowRect(&rc);
    pEdit->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height() - 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs from the last row up, since a deletion moves the later rows down by one index. Rows without
// a user are removed by index.
void CDlgFindUser::ClearList() {
    if (m_UserListView.GetSafeHwnd() == nullptr) return;
    for (int i = m_UserListView.GetItemCount() - 1; i >= 0; i--) {
        IUserItem* pItem = m_UserListView.GetRowUser(i);
        if (pItem != nullptr) m_UserListView.DeleteUserItem(pItem);
        else m_UserListView.DeleteItem(i);
    }
}

void CDlgFindUser::OnFind() {
    WCHAR szName[33];
    szName[0] = 0;
    GetDlgItemText(IDC_FIND_USER_NAME, szName, 33);
    CWnd* pEdit = GetDlgItem(IDC_FIND_USER_NAME);
    // A name is required even when an id is given. Returning before ClearList keeps the previous
    // results on screen.
    if (szName[0] == 0) {
        ShowInformation(L"请输入要查找的 用户名字！", 30, MB_ICONQUESTION);
        if (pEdit != nullptr) pEdit->SetFocus();
        return;
    }
    ClearList();
    WCHAR szID[16];
    szID[0] = 0;
    GetDlgItemText(IDC_FIND_USER_ID, szID, 16);
    // An empty or non-numeric id gives 0, which CollectFoundUsers takes as no id.
    DWORD dwUserID = (DWORD)wcstoul(szID, nullptr, 10);
    std::vector<IUserItem*> Users;
    if (m_pRoomViewItem != nullptr) CollectFoundUsers(&m_pRoomViewItem->GetUserManager(), szName, dwUserID, Users);
    for (IUserItem* pItem : Users) m_UserListView.InsertUserItem(pItem);
    if (Users.empty()) {
        ShowInformationEx(L"找不到适合条件的用户信息！", 5, MB_ICONINFORMATION, L"温馨提示");
        if (pEdit != nullptr) pEdit->SetFocus();
    }
}

// Users outside the current results have no row, and the call then does nothing.
void CDlgFindUser::UpdateUserItem(IUserItem* pIUserItem) {
    if (m_UserListView.GetSafeHwnd() != nullptr && m_UserListView.FindUserRow(pIUserItem) >= 0)
        m_UserListView.UpdateUserItem(pIUserItem);
}

void CDlgFindUser::DeleteUserItem(IUserItem* pIUserItem) {
    if (m_UserListView.GetSafeHwnd() != nullptr && m_UserListView.FindUserRow(pIUserItem) >= 0)
        m_UserListView.DeleteUserItem(pIUserItem);
}

void CDlgFindUser::OnListRClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const NMITEMACTIVATE* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A click beside the rows reports item -1.
    if (pItem->iItem < 0 || m_pRoomViewItem == nullptr) return;
    IUserItem* pUser = m_UserListView.GetRowUser(pItem->iItem);
    if (pUser == nullptr) return;
    POINT pt;
    ::GetCursorPos(&pt);
    // GetCursorPos gives screen coordinates, unlike the client coordinates in the notification.
    m_pRoomViewItem->ShowUserInfoMenu(pUser, pt.x, pt.y);
}
