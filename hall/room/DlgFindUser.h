// The find-user dialog "查找玩家": finds users of the room by part of their
// name (and by id) and offers the room's user menu on them. Modeless; it
// belongs to one room, which keeps its rows up to date. UI thread only.
#pragma once
#include <vector>

#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "hall/room/UserListView.h"
#include "hall/room/UserManager.h"

#define IDD_FIND_USER 111
#define IDC_FIND_USER_NAME 1013
#define IDC_FIND_USER_ID 1014
#define IDC_FIND_USER_LIST 1022

class CRoomViewItem;

// The users of a manager, in its order, whose name contains the text (any
// letter case), then the user with the id (0: none), each once.
void CollectFoundUsers(IUserManager* pIUserManager, const wchar_t* pszName, DWORD dwUserID,
                       std::vector<IUserItem*>& Users);
// The room's column block (WORD count, then the columns) into a user list.
bool ApplyUserListColumns(CUserListView& List, const void* pColumnBlock, WORD wSize);

class CDlgFindUser : public CRgnDialog {
public:
    explicit CDlgFindUser(CWnd* pParent = nullptr);
    ~CDlgFindUser() override;

    void SetRoomViewItem(CRoomViewItem* pRoom) { m_pRoomViewItem = pRoom; }
    void SetListOptions(WORD wServerType, WORD wKindID, const void* pColumnBlock, WORD wColumnSize);
    bool ShowDialog(CWnd* pParent);

    void UpdateUserItem(IUserItem* pIUserItem);
    void DeleteUserItem(IUserItem* pIUserItem);
    CUserListView& GetUserList() { return m_UserListView; }

    afx_msg void OnFind();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { OnFind(); }
    void OnCancel() override { DestroyWindow(); }
    void ClearList();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnListRClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CRoomViewItem* m_pRoomViewItem;
    CSkinButton m_btFind;
    CSkinButton m_btClose;
    CUserListView m_UserListView;
    WORD m_wServerType;
    WORD m_wKindID;
    std::vector<BYTE> m_ColumnBlock;
    bool m_bEditFixed;
};
