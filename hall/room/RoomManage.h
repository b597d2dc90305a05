// The user menu of a room and the requests of its manager commands: the
// menu's items as a list (built without windows), and the request bodies of
// the invitation, the manager commands and the manager dialogs, each built
// by one function that the room and the dialogs share.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

#include "RoomCommand.h"
#include "UserData.h"

// Commands of the user menu and of the title strip's menus.
#define IDM_USER_NAME_CARD 1125
#define IDM_USER_SHORT_MESSAGE 1126
#define IDM_USER_COPY_NAME 1127
#define IDM_USER_CHAT_WITH 1128
#define IDM_USER_CHAT_CANCEL 1129
#define IDM_USER_LOCATE 1130
#define IDM_USER_INVITE 1131
#define IDM_MANAGE_USER_RIGHT 1134
#define IDM_MANAGE_SYSTEM_MESSAGE 1135
#define IDM_MANAGE_ROOM_OPTION 1136
#define IDM_MANAGE_WARNING 1137
#define IDM_MANAGE_SEE_IP 1138
#define IDM_MANAGE_KICK 1139
#define IDM_MANAGE_FREEZE 1140
#define IDM_MANAGE_KICK_ALL 1141
#define IDM_MANAGE_DISMISS_GAMES 1142
#define IDM_MANAGE_ROBOT 1143
#define IDM_MANAGE_UPDATE_GAME 1144
#define IDM_MANAGE_UPDATE_LOBBY 1145
#define IDM_MANAGE_UPDATE_ALL 1146
#define IDM_FIND_USER 1147
#define IDM_TABLE_RULE 1148
#define IDM_GAME_RULE 1149
#define IDM_AUTO_SIT 1150
#define IDM_SEARCH_TABLE 1151

// Master-rights bits of the manager commands.
#define MASTER_RIGHT_KICK 0x00000020
#define MASTER_RIGHT_FREEZE 0x00000040
#define MASTER_RIGHT_SEE_IP 0x00000100
#define MASTER_RIGHT_WARNING 0x00000200
#define MASTER_RIGHT_SYSTEM_MESSAGE 0x00000400
#define MASTER_RIGHT_ROOM_OPTION 0x00002000
#define MASTER_RIGHT_DISMISS_GAMES 0x00008000
#define MASTER_RIGHT_ROBOT 0x00010000
#define MASTER_RIGHT_UPDATE 0x00020000

#define MANAGE_TEXT_MAX 512     // characters of a warning or system message, terminator included
#define MANAGE_REASON_MAX 256   // characters of an option's reason, terminator included

enum enRoomMenuItemType {
    RMI_STRING = 0,
    RMI_SEPARATOR = 1,
    RMI_NAME_CARD = 2,
};

// One item of a menu, as it is appended.
struct tagRoomMenuItem {
    UINT uID;
    BYTE cbType;            // enRoomMenuItemType
    bool bEnabled;
    bool bDefault;
    std::wstring strText;
};

// What the user menu is built from.
struct tagUserMenuState {
    const tagUserData* pUser;     // the user the menu is for
    const tagUserData* pMe;       // the own user (may be null)
    DWORD dwChatTargetID;         // 0: everybody
    const wchar_t* pszChatTargetName;
    WORD wServerType;
};

// The user menu's items, in order.
void BuildUserMenuItems(const tagUserMenuState& State, std::vector<tagRoomMenuItem>& Items);
// The master-rights bit a command needs (0: none).
DWORD GetCommandMasterRight(UINT uCommandID);
// The lines of the title strip's two menus (buttons 1051 and 1053).
void BuildSeatMenuItems(std::vector<tagRoomMenuItem>& Items);
void BuildRoomMenuItems(std::vector<tagRoomMenuItem>& Items);

// Request bodies; each returns its size in bytes.
WORD BuildInviteRequest(WORD wTableID, DWORD dwUserID, BYTE cbBuffer[8]);
// The chat record of a line to everybody (text cut to 511 characters).
WORD BuildChatRequest(DWORD dwSenderID, DWORD dwTargetID, COLORREF crColor, const wchar_t* pszText,
                      BYTE cbBuffer[20 + MANAGE_TEXT_MAX * 2]);
WORD BuildWarningRequest(DWORD dwUserID, const wchar_t* pszText, BYTE cbBuffer[8 + MANAGE_TEXT_MAX * 2]);
WORD BuildSystemMessageRequest(bool bGame, bool bRoom, bool bBroadcast, const wchar_t* pszText,
                               BYTE cbBuffer[6 + MANAGE_TEXT_MAX * 2]);

// The rights dialog's check boxes, in the order of ROOM_MANAGE_RIGHT's flags.
enum enRightBox {
    RIGHT_BOX_BIND_GAME = 0,      // 1012
    RIGHT_BOX_BIND_ACCOUNT,       // 1011
    RIGHT_BOX_LOBBY_CHAT,         // 1078
    RIGHT_BOX_GAME_CHAT,          // 1079
    RIGHT_BOX_PLAY,               // 1081
    RIGHT_BOX_SHORT_MESSAGE,      // 1080
    RIGHT_BOX_LOOKON,             // 1082
    RIGHT_BOX_BUGLE,              // 1083
    RIGHT_BOX_COUNT
};
struct tagRightBox {
    UINT uControlID;
    const wchar_t* pszText;
    DWORD dwUserRight;       // the user-rights bit it shows (0: none)
    DWORD dwMasterRight;     // the master-rights bit that enables it
};
extern const tagRightBox g_RightBoxes[RIGHT_BOX_COUNT];
// The boxes a user's rights check.
void UserRightToBoxes(DWORD dwUserRight, bool bChecked[RIGHT_BOX_COUNT]);
// The boxes a manager's master rights enable; true when any is (then "确定" is too).
bool MasterRightToBoxes(DWORD dwMasterRight, bool bEnabled[RIGHT_BOX_COUNT]);
WORD BuildRightRequest(DWORD dwUserID, const bool bChecked[RIGHT_BOX_COUNT], BYTE cbBuffer[12]);

// The room-option dialog's buttons.
struct tagOptionButton {
    UINT uControlID;
    const wchar_t* pszText;
    BYTE cbCode;
    BYTE cbFlag;
    bool bReason;            // the reason edit's text goes with it
};
#define OPTION_BUTTON_COUNT 14
extern const tagOptionButton g_OptionButtons[OPTION_BUTTON_COUNT];
const tagOptionButton* FindOptionButton(UINT uControlID);
WORD BuildOptionRequest(const tagOptionButton& Button, const wchar_t* pszReason,
                        BYTE cbBuffer[2 + MANAGE_REASON_MAX * 2]);
