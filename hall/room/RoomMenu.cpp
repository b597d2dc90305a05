// The user menu's items and the commands the room's core carries out: chat
// target and private chat (through the page), locating and inviting a user,
// and the manager requests that need no dialog.
#include "hall/room/RoomProtocol.h"

#include <string.h>
#include <time.h>
#include <wchar.h>

#include "components/courier/Courier.h"
#include "hall/plaza/ServerItemView.h"

// Builds the user menu and carries out the commands chosen from it or from the manager's menus.
// BuildUserInfoMenu stores the ID of the user the menu is for, and GetMenuUserItem looks him up
// again when a command arrives, as he may have left in between. OnUserMenuCommand then acts
// through the page or sends a request, testing the own user's master rights before the manager
// commands. Commands that ask first must look at the users again after the box, because messages
// are handled while it is open.
#define ASSERT_ROOM(cond) AssertCode((cond), L"RoomMenu", __LINE__)

namespace {

DWORD CrtSeconds() { return (DWORD)time(nullptr); }
DWORD (*g_pfnInviteClock)() = CrtSeconds;

const wchar_t kDismissGame[] = L"/:DismissGame";

}  // namespace

// Null puts the C runtime's clock back, so the pointer can be called without a test.
void CRoomProtocol::SetInviteClock(DWORD (*pfnSeconds)()) { g_pfnInviteClock = pfnSeconds != nullptr ? pfnSeconds : CrtSeconds; }

DWORD CRoomProtocol::GetMasterRight() const {
    // No rights while the own user is unknown, which makes HasMasterRight refuse.
    return m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserData()->dwMasterRight : 0;
}

bool CRoomProtocol::HasMasterRight(UINT uCommandID) const {
    DWORD dwRight = GetCommandMasterRight(uCommandID);
    // A command that has no rights bit is refused rather than open to everybody.
    return dwRight != 0 && (GetMasterRight() & dwRight) != 0;
}

IUserItem* CRoomProtocol::GetMenuUserItem() {
    // The ID 0 stands for no menu user; null also comes back once the user is gone from the list.
    return m_dwMenuUserID != 0 ? m_ClientUserManager.SearchUserItem(m_dwMenuUserID) : nullptr;
}

bool CRoomProtocol::BuildUserInfoMenu(IUserItem* pIUserItem, std::vector<tagRoomMenuItem>& Items) {
    // Cleared before the first test, so a false result leaves an empty list and not the items of
    // an earlier menu.
    Items.clear();
    if (m_RoomStatus != RS_SERVICE) return false;
    if (pIUserItem == nullptr) {
        Host()->InsertGeneralString(L"此用户已经离开房间了 ", ROOM_NOTICE_COLOR);
        return false;
    }
    const tagGameServerInfo* pServer = GetServerInfo();
    // On a server with this flag only managers get the menu.
    if (pServer != nullptr && (pServer->dwServerFlags & SERVER_FLAG_HIDE_USERS) != 0 && !IsManager()) return false;
    // Set after the refusals, so a menu that is not built leaves the former ID in place.
    m_dwMenuUserID = pIUserItem->GetUserID();
    tagUserMenuState State;
    State.pUser = pIUserItem->GetUserData();
    State.pMe = m_pMeUserItem != nullptr ? m_pMeUserItem->GetUserData() : nullptr;
    State.dwChatTargetID = Host()->GetChatObjectID();
    State.pszChatTargetName = Host()->GetChatObjectName();
    State.wServerType = m_wServerType;
    BuildUserMenuItems(State, Items);
    return true;
}

void CRoomProtocol::SendManageRequest(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    // A null pointer or a size of 0 sends the command without a body.
    if (pData == nullptr || wDataSize == 0) SendData(ROOM_MAIN_MANAGE, wSubCmdID);
    else SendData(ROOM_MAIN_MANAGE, wSubCmdID, const_cast<void*>(pData), wDataSize);
}

void CRoomProtocol::SendInvitation() {
    if (m_RoomStatus != RS_SERVICE || m_pMeUserItem == nullptr) return;
    const tagUserData* pMe = m_pMeUserItem->GetUserData();
    // The invitation is to the own table, so the own user must have one and must not be playing.
    if (pMe->cbUserStatus == USER_PLAYING || pMe->wTableID == INVALID_TABLE) return;
    IUserItem* pUser = GetMenuUserItem();
    if (pUser == nullptr) return;
    DWORD dwNow = g_pfnInviteClock();
    // With the last invitation at second 1000, 1059 is still refused and 1060 goes through.
    // m_bInviteSent lets the first one pass whatever the clock says.
    if (m_bInviteSent && dwNow - m_dwLastInviteTime <= 59) {
        const wchar_t kTooOften[] = L"你邀请玩家的次数太频繁了，请休息一会";
        Host()->InsertSystemString(kTooOften);
        Host()->ShowCaptionMessage(kTooOften, 8, MB_ICONINFORMATION, L"温馨提示");
        return;
    }
    // Noted only for an invitation that goes out, so a refused attempt does not lengthen the wait.
    m_bInviteSent = true;
    m_dwLastInviteTime = dwNow;
    BYTE cbRequest[8];
    WORD wSize = BuildInviteRequest(pMe->wTableID, pUser->GetUserID(), cbRequest);
    SendData(ROOM_MAIN_USER, ROOM_USER_INVITE_REQ, cbRequest, wSize);
    Host()->InsertSystemString(L"成功发送用户邀请命令");
}

bool CRoomProtocol::OnUserMenuCommand(UINT uCommandID) {
    IUserItem* pUser = GetMenuUserItem();
    bool bMe = pUser != nullptr && pUser == m_pMeUserItem;
    // The second button is the default, so a hasty Enter answers No.
    const UINT kConfirm = MB_YESNO | MB_DEFBUTTON2;
    switch (uCommandID) {
    case IDM_USER_NAME_CARD:
        return true;
    case IDM_USER_SHORT_MESSAGE:
        if (pUser != nullptr && !bMe) Host()->OpenPrivateChat(pUser);
        return true;
    case IDM_USER_CHAT_WITH:
        if (pUser != nullptr && !bMe) Host()->SetChatObject(pUser);
        Host()->FocusChatInput();
        return true;
    case IDM_USER_CHAT_CANCEL:
        Host()->SetChatObject(nullptr);
        Host()->FocusChatInput();
        return true;
    case IDM_USER_LOCATE: {
        if (pUser == nullptr) return true;
        const tagUserData* pData = pUser->GetUserData();
        if (pData->wTableID == INVALID_TABLE) return true;
        // The table is brought into view before it flashes. For a looker-on the whole table
        // flashes, for others their chair.
        Host()->EnsureVisibleTable(pData->wTableID);
        if (pData->cbUserStatus == USER_LOOKON) Host()->FlashTable(pData->wTableID);
        else Host()->FlashChair(pData->wTableID, pData->wChairID);
        return true;
    }
    case IDM_USER_INVITE:
        SendInvitation();
        return true;
    case IDM_MANAGE_SEE_IP:
        if (pUser != nullptr && HasMasterRight(uCommandID)) {
            DWORD dwUserID = pUser->GetUserID();
            SendManageRequest(ROOM_MANAGE_SEE_IP, &dwUserID, sizeof(dwUserID));
        }
        return true;
    case IDM_MANAGE_KICK:
        if (pUser == nullptr || !HasMasterRight(uCommandID)) return true;
        if (Host()->ShowMessage(L"您确认要踢用户离开房间吗？", 0, kConfirm) != IDYES) return true;
        // Looked up again after the box, since the user may have left while it was open.
        if ((pUser = GetMenuUserItem()) != nullptr) {
            DWORD dwUserID = pUser->GetUserID();
            SendManageRequest(ROOM_MANAGE_KICK, &dwUserID, sizeof(dwUserID));
        }
        return true;
    case IDM_MANAGE_KICK_ALL:
        if (!HasMasterRight(uCommandID)) return true;
        if (Host()->ShowMessage(L"您确认要踢所有的用户离开房间吗？", 0, kConfirm) != IDYES) return true;
        // One request goes out for each user but the own one; the list ends at the first null
        // item.
        for (WORD i = 0;; i++) {
            IUserItem* pItem = m_ClientUserManager.EnumUserItem(i);
            if (pItem == nullptr) break;
            if (pItem == m_pMeUserItem) continue;
            DWORD dwUserID = pItem->GetUserID();
            SendManageRequest(ROOM_MANAGE_KICK, &dwUserID, sizeof(dwUserID));
        }
        return true;
    case IDM_MANAGE_FREEZE: {
        if (pUser == nullptr || !HasMasterRight(uCommandID)) return true;
        WCHAR szName[32];
        // Name and ID are copied before the box, because the failure text and the comparison need
        // them afterwards. The name is cut to 31 characters.
        lstrcpynW(szName, pUser->GetUserName(), 32);
        DWORD dwUserID = pUser->GetUserID();
        CString strText;
        strText.Format(L"确实要冻结 [ %s ] 的帐号吗？", szName);
        if (Host()->ShowMessage(strText, 0, MB_YESNO | MB_ICONQUESTION) != IDYES) return true;
        // The box ran a message loop: the user may have left meanwhile.
        if (pUser->IsActive() && pUser->GetUserID() == dwUserID) {
            SendManageRequest(ROOM_MANAGE_FREEZE, &dwUserID, sizeof(dwUserID));
        } else {
            strText.Format(L"用户 [ %s ] 已经离开了游戏房间，帐号冻结失败", szName);
            Host()->InsertSystemString(strText);
        }
        return true;
    }
    case IDM_MANAGE_DISMISS_GAMES: {
        if (!HasMasterRight(uCommandID) || m_pMeUserItem == nullptr) return true;
        if (Host()->ShowMessage(L"您确认要解散所有游戏桌子吗？", 0, kConfirm) != IDYES) return true;
        // Tested a second time, as the own user may be gone after the box.
        if (m_pMeUserItem == nullptr) return true;
        BYTE cbChat[20 + MANAGE_TEXT_MAX * 2];
        // Dismissing has no manager request of its own here: it travels as a chat line with the
        // target 0, which is everybody.
        WORD wSize = BuildChatRequest(m_pMeUserItem->GetUserID(), 0, 0, kDismissGame, cbChat);
        SendData(ROOM_MAIN_USER, ROOM_USER_CHAT, cbChat, wSize);
        return true;
    }
    case IDM_MANAGE_ROBOT:
        if (HasMasterRight(uCommandID)) SendManageRequest(ROOM_MANAGE_ROBOT, nullptr, 0);
        return true;
    case IDM_MANAGE_UPDATE_ALL:
    case IDM_MANAGE_UPDATE_GAME:
    case IDM_MANAGE_UPDATE_LOBBY: {
        if (!HasMasterRight(uCommandID)) return true;
        // The byte is 1 for everything, 2 for the game and 3 for the lobby.
        BYTE cbWhat = uCommandID == IDM_MANAGE_UPDATE_ALL ? 1 : uCommandID == IDM_MANAGE_UPDATE_GAME ? 2 : 3;
        SendManageRequest(ROOM_MANAGE_UPDATE, &cbWhat, sizeof(cbWhat));
        return true;
    }
    case IDM_TABLE_RULE:
        if (IsMatchServer()) Host()->ShowMessage(L"对不起，此房间不可以设置！", 0, MB_ICONINFORMATION);
        else Host()->ShowTableRule();
        return true;
    case IDM_AUTO_SIT:
        AutoSitDown();
        return true;
    default:
        // False marks a command not handled here, such as IDM_USER_COPY_NAME or
        // IDM_MANAGE_WARNING. True means that the command was recognized, even if a missing right
        // or user kept it from doing anything.
        return false;
    }
}
