/*
 * Turns a room's state into menu item lists and manager choices into request bytes; it shows and
 * sends nothing itself. The menu builders clear the caller's vector and append to it. The request
 * builders fill a caller's buffer and return the number of bytes used, which is the size to pass
 * on. Constant tables link commands, right bits and dialog controls, and the functions keep no
 * state between calls, so they can be called in any order.
 */
#include "hall/room/RoomManage.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "RoomCommand.h"
#include "ServerList.h"

namespace {

// The call returns a negative count when the text needs more than 255 characters, and then writes
// no terminator. Such text is cut to 254 characters; at exactly 255 the zero at index 255 ends it.
std::wstring Format(const wchar_t* pszFormat, ...) {
    wchar_t szText[256];
    va_list Args;
    va_start(Args, pszFormat);
    int n = _vsnwprintf(szText, 255, pszFormat, Args);
    va_end(Args);
    szText[255] = 0;
    if (n < 0) szText[254] = 0;
    return szText;
}

// A name of a record, terminated within its field.
std::wstring NameOf(const WCHAR (&szName)[32]) { return std::wstring(szName, wcsnlen(szName, 32)); }

void Add(std::vector<tagRoomMenuItem>& Items, UINT uID, const std::wstring& strText, bool bEnabled = true,
         bool bDefault = false) {
    Items.push_back(tagRoomMenuItem{uID, RMI_STRING, bEnabled, bDefault, strText});
}

void AddSeparator(std::vector<tagRoomMenuItem>& Items) {
    Items.push_back(tagRoomMenuItem{0, RMI_SEPARATOR, true, false, std::wstring()});
}

// A percentage: 3 of 8 games gives 100 / 8 * 3 = 37.5. No games gives 0 instead of a division by
// zero, and a rate under 0.01, such as 1 of 20000, counts as 0.
double Rate(DWORD dwCount, DWORD dwGames) {
    if (dwCount == 0 || dwGames == 0) return 0.0;
    double dRate = 100.0 / dwGames * dwCount;
    return dRate < 0.01 ? 0.0 : dRate;
}

// Copies a text into a buffer of wMax characters with its terminator; the
// bytes written, terminator included.
WORD CopyText(const wchar_t* pszText, WORD wMax, BYTE* pcbTarget) {
    // The scan stops at wMax, so an unterminated text is not read past that. The next line leaves
    // room for the terminator, which is why wMax must be at least 1. A null text writes the
    // terminator alone and returns 2; "ab" returns 6.
    size_t nLength = pszText != nullptr ? wcsnlen(pszText, wMax) : 0;
    if (nLength > (size_t)(wMax - 1)) nLength = wMax - 1;
    if (nLength > 0) memcpy(pcbTarget, pszText, nLength * sizeof(WCHAR));
    memset(pcbTarget + nLength * sizeof(WCHAR), 0, sizeof(WCHAR));
    return (WORD)((nLength + 1) * sizeof(WCHAR));
}

// Copied bytewise, because a field in a byte buffer need not be aligned for its type.
void PutWord(BYTE* pcb, WORD w) { memcpy(pcb, &w, sizeof(w)); }
void PutDword(BYTE* pcb, DWORD dw) { memcpy(pcb, &dw, sizeof(dw)); }

struct tagCommandRight {
    UINT uID;
    DWORD dwRight;
};
// Several commands may share one right: both kicks need the same bit, and so do the three updates.
// A command without a row has no right to test.
const tagCommandRight kCommandRights[] = {
    {IDM_MANAGE_KICK, MASTER_RIGHT_KICK},           {IDM_MANAGE_KICK_ALL, MASTER_RIGHT_KICK},
    {IDM_MANAGE_FREEZE, MASTER_RIGHT_FREEZE},       {IDM_MANAGE_SEE_IP, MASTER_RIGHT_SEE_IP},
    {IDM_MANAGE_WARNING, MASTER_RIGHT_WARNING},     {IDM_MANAGE_SYSTEM_MESSAGE, MASTER_RIGHT_SYSTEM_MESSAGE},
    {IDM_MANAGE_ROOM_OPTION, MASTER_RIGHT_ROOM_OPTION}, {IDM_MANAGE_DISMISS_GAMES, MASTER_RIGHT_DISMISS_GAMES},
    {IDM_MANAGE_ROBOT, MASTER_RIGHT_ROBOT},         {IDM_MANAGE_UPDATE_ALL, MASTER_RIGHT_UPDATE},
    {IDM_MANAGE_UPDATE_GAME, MASTER_RIGHT_UPDATE},  {IDM_MANAGE_UPDATE_LOBBY, MASTER_RIGHT_UPDATE},
};

}  // namespace

DWORD GetCommandMasterRight(UINT uCommandID) {
    for (const tagCommandRight& c : kCommandRights)
        if (c.uID == uCommandID) return c.dwRight;
    // Zero matches no bit of a mask, so a menu item enabled through this lookup stays grey when
    // its command has no row.
    return 0;
}

void BuildUserMenuItems(const tagUserMenuState& State, std::vector<tagRoomMenuItem>& Items) {
    Items.clear();
    const tagUserData* pUser = State.pUser;
    if (pUser == nullptr) return;
    const tagUserData* pMe = State.pMe;
    bool bManager = pMe != nullptr && pMe->cbMasterOrder != 0;
    // A manager does not count as self even on their own entry, so the private message, chat and
    // "player's location" items appear there too.
    bool bSelf = pMe != nullptr && pMe->dwUserID == pUser->dwUserID && !bManager;
    std::wstring strName = NameOf(pUser->szNickName);

    Items.push_back(tagRoomMenuItem{IDM_USER_NAME_CARD, RMI_NAME_CARD, true, false, std::wstring()});
    AddSeparator(Items);
    if (!bSelf) Add(Items, IDM_USER_SHORT_MESSAGE, L"发短私聊信息...", true, true);
    Add(Items, IDM_USER_COPY_NAME, L"拷贝用户名");
    if (!bSelf && State.dwChatTargetID != pUser->dwUserID)
        Add(Items, IDM_USER_CHAT_WITH, Format(L"与 [ %s ] 交谈", strName.c_str()));
    // Depends only on a chat target being set, not on the clicked user, so the chat can be
    // cancelled from anyone's menu.
    if (State.dwChatTargetID != 0) {
        std::wstring strTarget = State.pszChatTargetName != nullptr ? std::wstring(State.pszChatTargetName, wcsnlen(State.pszChatTargetName, 32)) : std::wstring();
        Add(Items, IDM_USER_CHAT_CANCEL, Format(L"取消与 [ %s ] 交谈", strTarget.c_str()));
    }
    AddSeparator(Items);
    Add(Items, IDM_USER_LOCATE, bSelf ? L"查看我的位置" : L"查看玩家的位置", pUser->wTableID != INVALID_TABLE);
    // An invitation needs an own table to invite to, with the own user not yet playing, and a
    // target whose status lies below playing.
    if (!bSelf && pMe != nullptr && pMe->cbUserStatus != USER_PLAYING && pMe->wTableID != INVALID_TABLE &&
        pUser->cbUserStatus < USER_PLAYING)
        Add(Items, IDM_USER_INVITE, Format(L"邀请 [ %s ] 一起游戏", strName.c_str()));
    AddSeparator(Items);
    Add(Items, IDM_FIND_USER, L"寻找玩家...");

    // Information lines.
    if (pUser->wTableID != INVALID_TABLE) Add(Items, IDM_USER_NAME_CARD, Format(L"桌号：%d", (int)pUser->wTableID + 1));
    // Games fled count towards the total, so they lower the win rate as well.
    DWORD dwGames = pUser->dwWinCount + pUser->dwLostCount + pUser->dwDrawCount + pUser->dwFleeCount;
    // The information lines carry the name card's command ID, so choosing one raises the same
    // command as the card.
    Add(Items, IDM_USER_NAME_CARD,
        Format(L"总局数：%ld  胜率：%4.2f%%  逃跑率：%4.2f%%", (long)dwGames, Rate(pUser->dwWinCount, dwGames),
               Rate(pUser->dwFleeCount, dwGames)));
    Add(Items, IDM_USER_NAME_CARD,
        Format(L"%s：%I64d", State.wServerType == GAME_GENRE_GOLD ? L"金币" : L"积分", (long long)pUser->lScore));
    if (pUser->szCommunity[0] != 0)
        Add(Items, IDM_USER_NAME_CARD, Format(L"社团：%s", NameOf(pUser->szCommunity).c_str()));

    DWORD dwRight = pMe != nullptr ? pMe->dwMasterRight : 0;
    // Shows the item in either case and greys it when the own user lacks the command's right.
    auto Managed = [&](UINT uID, const wchar_t* pszText) {
        Add(Items, uID, pszText, (dwRight & GetCommandMasterRight(uID)) != 0);
    };
    if (bManager) {
        AddSeparator(Items);
        Managed(IDM_MANAGE_SEE_IP, L"查看用户 IP...");
        Managed(IDM_MANAGE_WARNING, L"发送警告信息...");
        Managed(IDM_MANAGE_ROBOT, L"机器人数目...");
        AddSeparator(Items);
        Managed(IDM_MANAGE_KICK, L"踢用户下线...");
        Managed(IDM_MANAGE_KICK_ALL, L"踢所有用户下线...");
        Managed(IDM_MANAGE_FREEZE, L"禁用用户帐号...");
        // Added directly because this command has no row in the rights table; through Managed it
        // would stay grey for everyone.
        Add(Items, IDM_MANAGE_USER_RIGHT, L"用户权限设置...");
        Managed(IDM_MANAGE_DISMISS_GAMES, L"解散所有游戏...");
        AddSeparator(Items);
        Managed(IDM_MANAGE_UPDATE_ALL, L"更新 大厅 和 游戏 版本...");
        Managed(IDM_MANAGE_UPDATE_GAME, L"更新 游戏 版本...");
        Managed(IDM_MANAGE_UPDATE_LOBBY, L"更新 大厅 版本...");
    }
    // Stands outside the manager block: any right bit is enough to show these two, even with a
    // master order of zero.
    if (dwRight != 0) {
        AddSeparator(Items);
        Managed(IDM_MANAGE_SYSTEM_MESSAGE, L"发布系统消息...");
        Managed(IDM_MANAGE_ROOM_OPTION, L"游戏房间配置...");
    }
}

void BuildSeatMenuItems(std::vector<tagRoomMenuItem>& Items) {
    Items.clear();
    Add(Items, IDM_AUTO_SIT, L"加入游戏");
    Add(Items, IDM_SEARCH_TABLE, L"查找座位");
}

void BuildRoomMenuItems(std::vector<tagRoomMenuItem>& Items) {
    Items.clear();
    Add(Items, IDM_FIND_USER, L"查找玩家");
    Add(Items, IDM_TABLE_RULE, L"桌子规则");
    Add(Items, IDM_GAME_RULE, L"游戏规则");
}

WORD BuildInviteRequest(WORD wTableID, DWORD dwUserID, BYTE cbBuffer[8]) {
    PutWord(cbBuffer, wTableID);
    PutWord(cbBuffer + 2, 0);
    PutDword(cbBuffer + 4, dwUserID);
    return 8;
}

// Layout: text bytes at 0, zero word at 2, colour at 4, sender at 8, target at 12, zero word at
// 16, text at 18, then a closing zero word. The text is copied first because its size fills the
// first field and places the last one. "ab" takes 6 bytes, so the closing word lies at 24 and the
// request has 26.
WORD BuildChatRequest(DWORD dwSenderID, DWORD dwTargetID, COLORREF crColor, const wchar_t* pszText,
                      BYTE cbBuffer[20 + MANAGE_TEXT_MAX * 2]) {
    WORD wText = CopyText(pszText, MANAGE_TEXT_MAX, cbBuffer + 18);
    PutWord(cbBuffer, wText);
    PutWord(cbBuffer + 2, 0);
    PutDword(cbBuffer + 4, crColor);
    PutDword(cbBuffer + 8, dwSenderID);
    PutDword(cbBuffer + 12, dwTargetID);
    PutWord(cbBuffer + 16, 0);
    PutWord(cbBuffer + 18 + wText, 0);
    return (WORD)(20 + wText);
}

WORD BuildWarningRequest(DWORD dwUserID, const wchar_t* pszText, BYTE cbBuffer[8 + MANAGE_TEXT_MAX * 2]) {
    WORD wText = CopyText(pszText, MANAGE_TEXT_MAX, cbBuffer + 8);
    PutWord(cbBuffer, wText);
    PutWord(cbBuffer + 2, 0);
    PutDword(cbBuffer + 4, dwUserID);
    return (WORD)(8 + wText);
}

// Three flag bytes and a zero byte come first, then the text's size in bytes with its terminator,
// then the text at 6.
WORD BuildSystemMessageRequest(bool bGame, bool bRoom, bool bBroadcast, const wchar_t* pszText,
                               BYTE cbBuffer[6 + MANAGE_TEXT_MAX * 2]) {
    WORD wText = CopyText(pszText, MANAGE_TEXT_MAX, cbBuffer + 6);
    cbBuffer[0] = bGame ? 1 : 0;
    cbBuffer[1] = bRoom ? 1 : 0;
    cbBuffer[2] = bBroadcast ? 1 : 0;
    cbBuffer[3] = 0;
    PutWord(cbBuffer + 4, wText);
    return (WORD)(6 + wText);
}

// Each row holds the control, its label, the bit in the user's rights and the bit a manager needs
// to change it. The two masks can differ, as in the last row. Row order is also the byte order of
// the rights request.
const tagRightBox g_RightBoxes[RIGHT_BOX_COUNT] = {
    {1012, L"绑定游戏权限", 0, 0x0800},       {1011, L"绑定帐号权限", 0, 0x1000},
    {1078, L"禁止大厅聊天", 0x0008, 0x0008},  {1079, L"禁止游戏聊天", 0x0010, 0x0010},
    {1081, L"禁止进行游戏", 0x0001, 0x0001},  {1080, L"禁止发短信息", 0x0004, 0x0004},
    {1082, L"禁止旁观游戏", 0x0002, 0x0002},  {1083, L"禁止喇叭信息", 0x0800, 0x4000},
};

// The first two rows have no user bit, so their boxes start unchecked whatever the rights are.
// Rights of 0x0009 check the boxes 1078 and 1081.
void UserRightToBoxes(DWORD dwUserRight, bool bChecked[RIGHT_BOX_COUNT]) {
    for (int i = 0; i < RIGHT_BOX_COUNT; i++)
        bChecked[i] = g_RightBoxes[i].dwUserRight != 0 && (dwUserRight & g_RightBoxes[i].dwUserRight) != 0;
}

// Returns false when the manager may change none of the boxes.
bool MasterRightToBoxes(DWORD dwMasterRight, bool bEnabled[RIGHT_BOX_COUNT]) {
    bool bAny = false;
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) {
        bEnabled[i] = (dwMasterRight & g_RightBoxes[i].dwMasterRight) != 0;
        bAny = bAny || bEnabled[i];
    }
    return bAny;
}

// One byte per box follows the user ID. The returned 12 is 4 plus the eight rows, so it must
// change along with the table.
WORD BuildRightRequest(DWORD dwUserID, const bool bChecked[RIGHT_BOX_COUNT], BYTE cbBuffer[12]) {
    PutDword(cbBuffer, dwUserID);
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) cbBuffer[4 + i] = bChecked[i] ? 1 : 0;
    return 12;
}

// Buttons come in pairs sharing a code, with the flag telling them apart. Flag 1 allows for most
// codes, but for code 6 it sets the closing state. Some control numbers also occur in the rights
// table with another meaning, so each dialog must search its own table.
const tagOptionButton g_OptionButtons[OPTION_BUTTON_COUNT] = {
    {1082, L"设置“即将关闭”", 6, 1, true},  {1094, L"恢复“正常服务”", 6, 0, false},
    {1084, L"禁止“大厅公聊”", 1, 0, false}, {1096, L"允许“大厅公聊”", 1, 1, false},
    {1086, L"禁止“房间聊天”", 2, 0, false}, {1098, L"允许“房间聊天”", 2, 1, false},
    {1083, L"禁止“大厅私聊”", 3, 0, false}, {1095, L"允许“大厅私聊”", 3, 1, false},
    {1085, L"禁止“进入游戏”", 4, 0, true},  {1097, L"允许“进入游戏”", 4, 1, false},
    {1087, L"禁止“进入房间”", 5, 0, true},  {1099, L"允许“进入房间”", 5, 1, false},
    {1088, L"禁止“旁观游戏”", 11, 0, false}, {1100, L"允许“旁观游戏”", 11, 1, false},
};

const tagOptionButton* FindOptionButton(UINT uControlID) {
    for (const tagOptionButton& b : g_OptionButtons)
        if (b.uControlID == uControlID) return &b;
    return nullptr;
}

// A reason is added only for a button that takes one and when the text is not empty; otherwise the
// request is just code and flag. Button 1085 with "ab" gives 4, 0 and 6 bytes of text, 8 in all.
WORD BuildOptionRequest(const tagOptionButton& Button, const wchar_t* pszReason,
                        BYTE cbBuffer[2 + MANAGE_REASON_MAX * 2]) {
    cbBuffer[0] = Button.cbCode;
    cbBuffer[1] = Button.cbFlag;
    if (!Button.bReason || pszReason == nullptr || pszReason[0] == 0) return 2;
    return (WORD)(2 + CopyText(pszReason, MANAGE_REASON_MAX, cbBuffer + 2));
}
