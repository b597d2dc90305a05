// The room page's side of the user menu: the menu itself, the title strip's
// two menus, the commands that need the page (clipboard, dialogs, the rule
// page) and the dialogs the room owns.
#include "hall/room/RoomViewItem.h"

#include <string.h>

#include "components/courier/Courier.h"
#include "components/courier/GameRankManager.h"
#include "controls/SkinMenu.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomDialogs.h"
#include "hall/room/TableResource.h"

#define ASSERT_MENU(cond) AssertCode((cond), L"RoomMenuPage", __LINE__)

// The dialogs are made on first use and belong to the page until DestroyRoomDialogs. Code that
// only wants to reach an open dialog should test m_pRoomDialogs instead, since a call here would
// create the whole set.
tagRoomDialogs& CRoomViewItem::RoomDialogs() {
    if (m_pRoomDialogs == nullptr) m_pRoomDialogs = new tagRoomDialogs();
    return *m_pRoomDialogs;
}

// Clearing the pointer lets the null tests elsewhere see that the dialogs are gone, and lets
// RoomDialogs build a new set if a command asks for one later.
void CRoomViewItem::DestroyRoomDialogs() {
    delete m_pRoomDialogs;
    m_pRoomDialogs = nullptr;
}

// Passes a user's change or departure on to the find dialog, but only while that dialog has a
// window. It does not go through RoomDialogs, so user traffic never creates dialogs.
void CRoomViewItem::UpdateFoundUser(IUserItem* pIUserItem, bool bLeft) {
    if (m_pRoomDialogs == nullptr || m_pRoomDialogs->FindUser.GetSafeHwnd() == nullptr) return;
    if (bLeft) m_pRoomDialogs->FindUser.DeleteUserItem(pIUserItem);
    else m_pRoomDialogs->FindUser.UpdateUserItem(pIUserItem);
}

// Turns the item list from BuildUserInfoMenu into a skin menu and tracks it at x, y. Returns false
// when there is nothing to show or the menu can't be created.
bool CRoomViewItem::ShowUserInfoMenu(IUserItem* pIUserItem, int x, int y) {
    std::vector<tagRoomMenuItem> Items;
    if (!BuildUserInfoMenu(pIUserItem, Items)) return false;
    CSkinMenu Menu;
    if (!Menu.CreateMenu()) return false;
    // The menu is given this image's bitmap handle, so the image is declared outside the loop and
    // has to live until TrackPopupMenu returns.
    CImage NameCard;
    for (const tagRoomMenuItem& Item : Items) {
        UINT uFlags = Item.bEnabled ? 0 : MF_GRAYED;
        if (Item.cbType == RMI_SEPARATOR) {
            Menu.AppendSeparator();
        } else if (Item.cbType == RMI_NAME_CARD) {
            // A copy, so that the experience put in for a match server does not alter the user's
            // own record.
            tagUserData Card = *pIUserItem->GetUserData();
            if (IsMatchServer()) Card.dwExperience = g_GlobalUnits.m_LogonUser.dwExperience;
            const tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
            // Without a game kind the folder stays empty and the card is built with kind id 0.
            WCHAR szFolder[64] = L"";
            if (pKind != nullptr) GetTableKindFolder(pKind->szProcessName, szFolder);
            ConstructNameCard(&Card, &NameCard, pKind != nullptr ? pKind->wKindID : 0, m_wServerType,
                              g_GlobalUnits.m_AvatarViewModule.m_pInterface, szFolder);
            // If no card image came out, the entry is left out and the rest of the menu still
            // appears.
            if (!NameCard.IsNull()) Menu.AppendMenuW(Item.uID, (HBITMAP)NameCard, uFlags);
        } else {
            Menu.AppendMenuW(Item.uID, Item.strText.c_str(), uFlags);
        }
        // Comes after the append, because an item must be in the menu before it can be made the
        // default.
        if (Item.bDefault) Menu.SetDefaultItem(Item.uID);
    }
    return Menu.TrackPopupMenu(x, y, this);
}

// Opens a menu with its top left corner at the button's bottom left, in screen coordinates. Only
// the id and text of the items are used here: the type, the enabled flag and the default flag have
// no effect.
void CRoomViewItem::TrackButtonMenu(UINT uButtonID, const std::vector<tagRoomMenuItem>& Items) {
    CWnd* pButton = GetDlgItem(uButtonID);
    if (pButton == nullptr) return;
    CRect rc;
    pButton->GetWindowRect(&rc);
    CSkinMenu Menu;
    if (!Menu.CreateMenu()) return;
    for (const tagRoomMenuItem& Item : Items) Menu.AppendMenuW(Item.uID, Item.strText.c_str(), 0);
    Menu.TrackPopupMenu(rc.left, rc.bottom, this);
}

void CRoomViewItem::OnFindSeatButton() {
    std::vector<tagRoomMenuItem> Items;
    BuildSeatMenuItems(Items);
    // Below the automatic-search button beside it.
    TrackButtonMenu(IDC_ROOM_AUTO_SIT, Items);
}

void CRoomViewItem::OnRoomMenuButton() {
    std::vector<tagRoomMenuItem> Items;
    BuildRoomMenuItems(Items);
    TrackButtonMenu(IDC_ROOM_MENU, Items);
}

void CRoomViewItem::OnUserListRClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const NMITEMACTIVATE* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // The index is -1 when the click hit no row.
    if (pItem->iItem < 0) return;
    IUserItem* pUser = m_UserListView.GetRowUser(pItem->iItem);
    if (pUser == nullptr) return;
    POINT pt;
    ::GetCursorPos(&pt);
    ShowUserInfoMenu(pUser, pt.x, pt.y);
}

// The table frame is asked only once its window exists; an empty seat opens no menu.
void CRoomViewItem::OnTableRightClick(WORD wTableID, WORD wChairID, bool bFromSingleView) {
    IUserItem* pUser = m_TableFrame.GetSafeHwnd() != nullptr ? m_TableFrame.GetUserInfo(wTableID, wChairID) : nullptr;
    if (pUser == nullptr) return;
    POINT pt;
    ::GetCursorPos(&pt);
    ShowUserInfoMenu(pUser, pt.x, pt.y);
}

// The window is hidden, not destroyed, so the dialog keeps its setup for the next
// IDM_SEARCH_TABLE.
void CRoomViewItem::HideTableSearch() {
    if (m_pRoomDialogs != nullptr && m_pRoomDialogs->SearchTable.GetSafeHwnd() != nullptr)
        m_pRoomDialogs->SearchTable.ShowWindow(SW_HIDE);
}

void CRoomViewItem::FlashTable(WORD wTableID) { m_TableFrame.FlashTable(wTableID); }

void CRoomViewItem::FocusChatInput() {
    if (CWnd* pInput = GetDlgItem(IDC_ROOM_CHAT_INPUT)) pInput->SetFocus();
}

// Puts the name on the clipboard, then pastes it into the chat input and moves the focus there.
void CRoomViewItem::CopyUserName(IUserItem* pIUserItem) {
    // ANSI text of at most 31 characters.
    WCHAR szName[32];
    lstrcpynW(szName, pIUserItem->GetUserName(), 32);
    // In a double-byte code page 31 characters need at most 62 bytes and the terminator, which
    // fits. A longer result makes the conversion return 0, and the clipboard is left as it was.
    char szAnsi[64];
    // Length -1 converts the terminator too, so nBytes counts it and the CF_TEXT data ends as that
    // format requires.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, szName, -1, szAnsi, sizeof(szAnsi), nullptr, nullptr);
    if (nBytes <= 0) return;
    if (!::OpenClipboard(GetSafeHwnd())) return;
    ::EmptyClipboard();
    // The clipboard takes only movable global memory.
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)nBytes);
    if (hData != nullptr) {
        void* p = ::GlobalLock(hData);
        memcpy(p, szAnsi, (size_t)nBytes);
        ::GlobalUnlock(hData);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (::SetClipboardData(CF_TEXT, hData) == nullptr) ::GlobalFree(hData);
    }
    ::CloseClipboard();
    // WM_PASTE makes the input open the clipboard itself, which is why it is sent only after
    // CloseClipboard.
    if (CWnd* pInput = GetDlgItem(IDC_ROOM_CHAT_INPUT)) {
        pInput->SendMessage(WM_PASTE, 0, 0);
        pInput->SetFocus();
    }
}

// OnUserMenuCommand gets each command first; what it doesn't handle is dealt with here. The menu's
// user may be null, so the commands that act on a user test it. Each dialog is wired up once,
// guarded by its ready flag, and shown again after that.
void CRoomViewItem::OnRoomMenuCommand(UINT uCommandID) {
    if (OnUserMenuCommand(uCommandID)) return;
    IUserItem* pUser = GetMenuUserItem();
    switch (uCommandID) {
    case IDM_USER_COPY_NAME:
        if (pUser != nullptr) CopyUserName(pUser);
        return;
    case IDM_MANAGE_USER_RIGHT: {
        if (pUser == nullptr || m_pMeUserItem == nullptr) return;
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bUserRightReady) {
            d.bUserRightReady = true;
            d.UserRight.SetMasterRight(GetMasterRight());
            d.UserRight.SetUserManager(static_cast<IUserManager*>(&GetUserManager()));
            d.UserRight.SetClientSocket(m_SocketModule.m_pInterface);
        }
        if (!d.UserRight.ShowDialog(this)) return;
        // Set on each showing, as the block above runs only once and both the right and the chosen
        // user can differ next time. A failed ShowDialog skips this.
        d.UserRight.SetMasterRight(GetMasterRight());
        d.UserRight.SetUserItem(pUser);
        return;
    }
    case IDM_MANAGE_SYSTEM_MESSAGE: {
        if (!HasMasterRight(uCommandID)) return;
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bSystemMessageReady) {
            d.bSystemMessageReady = true;
            d.SystemMessage.SetClientSocket(m_SocketModule.m_pInterface);
        }
        d.SystemMessage.ShowDialog(this);
        return;
    }
    case IDM_MANAGE_ROOM_OPTION: {
        if (!HasMasterRight(uCommandID)) return;
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bRoomManagerReady) {
            d.bRoomManagerReady = true;
            d.RoomManager.SetClientSocket(m_SocketModule.m_pInterface);
        }
        d.RoomManager.ShowDialog(this);
        return;
    }
    case IDM_MANAGE_WARNING: {
        // Needs a chosen user as well as the right, unlike the two dialogs above, which concern
        // the room as a whole.
        if (pUser == nullptr || !HasMasterRight(uCommandID)) return;
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bWarningReady) {
            d.bWarningReady = true;
            d.Warning.SetUserManager(static_cast<IUserManager*>(&GetUserManager()));
            d.Warning.SetClientSocket(m_SocketModule.m_pInterface);
        }
        if (!d.Warning.ShowDialog(this)) return;
        d.Warning.SetUserItem(pUser);
        return;
    }
    case IDM_FIND_USER: {
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bFindUserReady) {
            d.bFindUserReady = true;
            d.FindUser.SetRoomViewItem(this);
        }
        const tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
        WORD wColumns = 0;
        // The block starts with a WORD count followed by the columns. The count is limited before
        // it goes into the size, so the size passed on can't exceed ROOM_COLUMN_MAX columns: 5
        // columns give sizeof(WORD) + 5 * sizeof(tagColumnItem).
        memcpy(&wColumns, m_cbColumnBlock, sizeof(wColumns));
        if (wColumns > ROOM_COLUMN_MAX) wColumns = ROOM_COLUMN_MAX;
        // Handed over before each showing and not in the ready block, because the server type and
        // columns come from the room's configuration and may have changed.
        d.FindUser.SetListOptions(m_wServerType, pKind != nullptr ? pKind->wKindID : 0, m_cbColumnBlock,
                                  (WORD)(sizeof(WORD) + wColumns * sizeof(tagColumnItem)));
        d.FindUser.ShowDialog(this);
        return;
    }
    case IDM_GAME_RULE: {
        const tagGameKindInfo* pKind = CRoomProtocol::GetKindInfo();
        if (pKind == nullptr) return;
        const wchar_t* pszRule = g_GlobalUnits.GetRuleURL(pKind->wKindID);
        // A kind with no rule address, null or empty, does nothing.
        if (pszRule != nullptr && pszRule[0] != 0) GetLobbyServices()->OpenAddress(pszRule);
        return;
    }
    case IDM_SEARCH_TABLE: {
        // The dialog works on the table frame and keeps being given this one, so without a frame
        // window the command is ignored.
        if (m_TableFrame.GetSafeHwnd() == nullptr) return;
        tagRoomDialogs& d = RoomDialogs();
        if (!d.bSearchTableReady) {
            d.bSearchTableReady = true;
            d.SearchTable.SetTableFrameView(&m_TableFrame);
            d.SearchTable.SetRoomViewItem(static_cast<IRoomViewItem*>(this));
        }
        d.SearchTable.ShowDialog(this);
        return;
    }
    default:
        return;
    }
}
