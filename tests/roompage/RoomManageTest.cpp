// The room page's menus and dialogs against the local game server: the user
// menu tracked through the framework's menu hook with the items the core
// built, each command's request as the server reads it, the four manager
// dialogs, the table search and the find-user dialog. Boxes go through the
// lobby's message-box seam, the rule page through the shell seam.
// Screenshots of the dialogs are saved for a person to look at.
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "framework/FwCtrl.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/PlazaViewItem.h"
#include "hall/plaza/ServerItemView.h"
#include "hall/room/RoomDialogs.h"
#include "hall/room/RoomViewItem.h"
#include "RoomPageFixture.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

const wchar_t kServerName[] = L"管理测试房";
// Replies for the coming message boxes, taken from the front. With the queue empty a box gets
// IDOK, which is not IDYES, so a test that wants a question answered yes has to queue IDYES first.
std::vector<int> g_Answers;
// The command the next tracked menu answers with, 0 for none. It serves one menu only: AnswerMenu
// sets it back to 0 after use.
UINT g_uChoose = 0;
// The items of the last tracked menu: "id", "id off" or "-".
std::vector<std::wstring> g_MenuItems;
// Where the last menu was asked to open, in screen coordinates, so it can be compared with a
// button's window rectangle.
POINT g_ptMenu;

// Logs the box as "box caption | text", the form that Boxes() filters for and the expected lists
// spell out, then returns the next queued answer without showing anything.
int AnswerBox(const wchar_t* pszText, UINT, UINT uType, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    if (g_Answers.empty()) return IDOK;
    int n = g_Answers.front();
    g_Answers.erase(g_Answers.begin());
    return n;
}

// Runs in place of the real popup: it notes the position and the items, and returns at once, so no
// test waits for a person. The chosen command goes to the owner window whether or not the menu
// holds such an item or has it enabled, which lets a test try commands the menu doesn't offer.
BOOL CALLBACK AnswerMenu(HMENU hMenu, UINT, int x, int y, HWND hOwner, LPCRECT) {
    g_MenuItems.clear();
    g_ptMenu = POINT{x, y};
    int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        UINT uState = ::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);
        // An item whose id is 0 is also written as "-", the same mark the expected list uses for
        // RMI_SEPARATOR.
        if ((uState & MF_SEPARATOR) || ::GetMenuItemID(hMenu, i) == 0) {
            g_MenuItems.push_back(L"-");
            continue;
        }
        std::wstring s = std::to_wstring(::GetMenuItemID(hMenu, i));
        if (uState & (MF_GRAYED | MF_DISABLED)) s += L" off";
        g_MenuItems.push_back(s);
    }
    Record(L"menu %d items", n);
    // Posted and not sent, so the command is handled only after the code that opened the menu has
    // returned. The caller has to pump messages before it looks at the result.
    if (g_uChoose != 0) ::PostMessageW(hOwner, WM_COMMAND, g_uChoose, 0);
    g_uChoose = 0;
    return TRUE;
}

// Stands in for the lobby's services while the rule page is tested: the address lands in the log
// and no browser opens.
class CShellRecorder : public CLobbyServices {
public:
    void OpenAddress(const wchar_t* pszAddress) override { Record(L"open %s", pszAddress); }
};

// The page without the game program's version check, its closing recorded.
class CManageRoom : public CRoomViewItem {
public:
    bool CheckGameVersion() override { return true; }
    void CloseRoom(bool) override { Record(L"close room"); }
};

// The fixture puts one page in a frame against a fresh scripted server for each test. A test calls
// Enter first, since User, Menu and WaitLine work on the page and the server it sets up. Requests
// are checked on the server's log, boxes and menus on the recorded one.
class RoomManage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so it is built on the first call only and lives until the process ends, longer
        // than the suite that uses it.
        static CWinApp s_App(L"RoomManageTest");
        // As the lobby's start-up does: the skin the dialogs draw with.
        CSkinResourceManager::LoadSkinResource();
        roompage::SetUpRoomProcess();
        SetLobbyInformationHook(AnswerBox);
        SetInformationAnswerHook(AnswerBox);
        AfxSetTrackPopupMenuHook(AnswerMenu);
    }
    static void TearDownTestSuite() {
        // The hooks are plain process-wide settings, so they are taken out again for suites that
        // run later in the same process.
        SetLobbyInformationHook(nullptr);
        SetInformationAnswerHook(nullptr);
        AfxSetTrackPopupMenuHook(nullptr);
    }

    void SetUp() override {
        // An answer left over from a test that stopped early would otherwise go to the first box
        // of this one.
        g_Answers.clear();
        roompage::BeginRoomTest(m_Frame);
    }
    void TearDown() override { roompage::EndRoomTest(m_pRoom, m_Frame); }

    // Enters the TileClient room of a server whose users have these master rights.
    void Enter(BYTE cbOrder, DWORD dwRights) {
        // The script gives the server one game kind, 10, and the manager order and rights.
        // Enter(1, 0) for example yields "manager": {"order": 1, "rights": 0}.
        std::string Json = "{\"timeout\": 60, \"kinds\": [10], \"manager\": {\"order\": " + std::to_string(cbOrder) +
                           ", \"rights\": " + std::to_string(dwRights) + "}}";
        // ASSERT macros return from the function they stand in, so this helper has to stay void,
        // and a failure here leaves Enter alone and not the test that called it.
        ASSERT_TRUE(m_Server.Start(Json, L"RoomManage", "gameserver.py"));
        CListServer* pListServer = zqtest::InsertLocalRoom(GetLobbyServerList(), 1, m_Server.GetPort(), kServerName);
        ASSERT_NE(nullptr, pListServer);
        m_pRoom.reset(new CManageRoom());
        ASSERT_TRUE(roompage::OpenRoomPage(*m_pRoom, m_Frame, pListServer, 1000, 700, 200));
        // Drops what opening the page logged, so a test starts with an empty log.
        TakeLog();
    }
    // Gives null once the user has left the room, which the tests use to wait for a departure.
    // Look the user up again after a kick and don't keep the pointer.
    IUserItem* User(DWORD dwUserID) { return m_pRoom->GetUserManager().SearchUserItem(dwUserID); }
    // The user menu for a user, answered with a command.
    void Menu(DWORD dwUserID, UINT uCommand) {
        // Set before the menu opens, because AnswerMenu reads it during that call. The pump
        // afterwards delivers the posted command. With 0 the menu is only opened and its items
        // captured.
        g_uChoose = uCommand;
        ASSERT_TRUE(m_pRoom->ShowUserInfoMenu(User(dwUserID), 100, 100));
        zqtest::Pump(50);
    }
    // The server's next log line holding the text after the lines seen so far.
    std::string WaitLine(const std::string& Text, DWORD ms = 8000) {
        std::string Found;
        zqtest::PumpUntil(
            [&] {
                // The log is fetched anew on each poll, as the server goes on writing while
                // messages are pumped.
                std::vector<std::string> Lines = m_Server.LogLines();
                for (size_t i = m_nSeen; i < Lines.size(); i++)
                    if (Lines[i].find(Text) != std::string::npos) {
                        Found = Lines[i];
                        // Moves past the match, so the next call finds a later line even for the
                        // same text. Lines skipped on the way are no longer found either, so waits
                        // must follow the order in which the server logs.
                        m_nSeen = i + 1;
                        return true;
                    }
                return false;
            },
            ms);
        // Cuts off whatever the line has before the text. A timeout returns an empty string, and
        // that case is kept apart because find would give npos and substr would throw.
        return Found.empty() ? Found : Found.substr(Found.find(Text));
    }
    std::vector<std::wstring> Boxes() {
        // Taking the log empties it, so menu, open and close lines recorded up to here are dropped
        // along with the boxes returned.
        std::vector<std::wstring> v;
        for (const std::wstring& Line : TakeLog())
            if (Line.compare(0, 4, L"box ") == 0) v.push_back(Line);
        return v;
    }
    // Sent straight to the dialog, so the handler has finished when this returns. The button
    // itself sees no click, which is why check boxes go through Toggle.
    void Click(CWnd& Dialog, UINT uID) { Dialog.SendMessage(WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), 0); }
    // A check button clicked with the mouse (it turns on the button up).
    void Toggle(CWnd& Dialog, UINT uID) {
        HWND hCheck = ::GetDlgItem(Dialog.GetSafeHwnd(), uID);
        ::SendMessageW(hCheck, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessageW(hCheck, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }

    CWnd m_Frame;
    std::unique_ptr<CManageRoom> m_pRoom;
    zqtest::CScriptedServer m_Server;
    // Index of the first server log line that WaitLine hasn't passed yet.
    size_t m_nSeen = 0;
};

// The low 18 bits set.
const DWORD kAllRights = 0x3FFFF;

// Two upper-case digits per byte in memory order, to match the server's data field. The user id
// 20005 is 0x4E25 and so reads 254E0000.
std::string Hex(const BYTE* p, WORD n) {
    std::string s;
    char sz[4];
    for (WORD i = 0; i < n; i++) {
        snprintf(sz, sizeof(sz), "%02X", p[i]);
        s += sz;
    }
    return s;
}
const DWORD kBot = 20005;   // 玩家0005, table 1 chair 0

TEST_F(RoomManage, UserMenuAsBuiltAndEachCommandAtTheServer) {
    Enter(1, kAllRights);
    // The tracked menu holds the core's items, ids and states, in order.
    std::vector<tagRoomMenuItem> Items;
    ASSERT_TRUE(m_pRoom->BuildUserInfoMenu(User(kBot), Items));
    std::vector<std::wstring> Expected;
    for (const tagRoomMenuItem& i : Items)
        Expected.push_back(i.cbType == RMI_SEPARATOR ? L"-" : std::to_wstring(i.uID) + (i.bEnabled ? L"" : L" off"));
    // Command 0 opens the menu without choosing, so only the captured items are compared.
    Menu(kBot, 0);
    EXPECT_EQ(Expected, g_MenuItems);
    // The entry has no " off", so the item must be present and enabled; it is chosen further down.
    EXPECT_NE(g_MenuItems.end(), std::find(g_MenuItems.begin(), g_MenuItems.end(), L"1142"));
    // A right click on his chair in the grid, or on his row in the list,
    // opens the same menu for him.
    m_pRoom->SetMenuUserID(0);
    // The user id and the captured items are both cleared before each click, so what is checked
    // must come from that click and not from the menu before it.
    g_MenuItems.clear();
    m_pRoom->OnTableRightClick(1, 0, false);
    EXPECT_EQ(Expected, g_MenuItems);
    EXPECT_EQ(kBot, m_pRoom->GetMenuUserID());
    m_pRoom->SetMenuUserID(0);
    g_MenuItems.clear();
    CUserListView& List = m_pRoom->GetUserListView();
    NMITEMACTIVATE Click = {};
    Click.hdr.hwndFrom = List.GetSafeHwnd();
    Click.hdr.idFrom = IDC_ROOM_USER_LIST;
    Click.hdr.code = NM_RCLICK;
    // The notification is filled in by hand, as the list would send it to the page, with the row
    // looked up because the bot's place in the list isn't fixed here.
    Click.iItem = List.FindUserRow(User(kBot));
    m_pRoom->SendMessage(WM_NOTIFY, IDC_ROOM_USER_LIST, (LPARAM)&Click);
    EXPECT_EQ(Expected, g_MenuItems);
    EXPECT_EQ(kBot, m_pRoom->GetMenuUserID());
    // An empty chair gives none.
    g_MenuItems.clear();
    m_pRoom->OnTableRightClick(7, 0, false);
    EXPECT_TRUE(g_MenuItems.empty());

    // The chat items reach the room's chat: the target, then back to
    // everybody; the short message opens his window.
    Menu(kBot, IDM_USER_CHAT_WITH);
    EXPECT_EQ(kBot, m_pRoom->GetRoomChat().GetTargetUserID());
    EXPECT_EQ(std::wstring(User(kBot)->GetUserName()), m_pRoom->GetRoomChat().GetTargetName());
    Menu(kBot, IDM_USER_CHAT_CANCEL);
    EXPECT_EQ(0u, m_pRoom->GetRoomChat().GetTargetUserID());
    Menu(kBot, IDM_USER_SHORT_MESSAGE);
    EXPECT_NE(nullptr, m_pRoom->GetRoomChat().FindShortMessageWindow(kBot));

    // Each command, its confirmation answered yes, and the server's reading.
    m_pRoom->GetMeUserItem()->GetUserData()->wTableID = 5;   // as if seated, for the invitation
    // The line is compared whole, from the matched text on. The invitation's data shows the
    // layout: 05000000 for table 5, then 254E0000 for user 20005. The kick has to stay last, since
    // it takes away the user the other commands are opened on.
    struct Case {
        UINT uCommand;
        const char* pszLine;
    } const kCases[] = {
        {1138, "manage seeip user=20005 data=254E0000"},
        {1140, "manage freeze user=20005 data=254E0000"},
        {1143, "manage robot data="},
        {1146, "manage update what=1 data=01"},
        {1144, "manage update what=2 data=02"},
        {1145, "manage update what=3 data=03"},
        {1142, "chat target=0 colour=000000 text=/:DismissGame"},
        {1131, "invite table=5 user=20005 data=05000000254E0000"},
        {1139, "manage kick user=20005 data=254E0000"},
    };
    for (const Case& c : kCases) {
        // Assigning replaces the queue, so a command that asks nothing leaves no answer behind for
        // the next one.
        g_Answers = {IDYES};
        Menu(kBot, c.uCommand);
        // The first 12 characters are enough to find the line, such as "manage seeip". The three
        // update commands share "manage updat", and they stay apart because WaitLine passes each
        // line once found.
        EXPECT_EQ(c.pszLine, WaitLine(std::string(c.pszLine).substr(0, 12))) << c.uCommand;
    }
    // The kicked bot left; kicking everybody skips me.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return User(kBot) == nullptr; }, 5000));
    // Counted before the kick, less one for my own entry.
    DWORD dwOthers = m_pRoom->GetUserManager().GetOnlineCount() - 1;
    g_Answers = {IDYES};
    // Opened on another user, because kBot has already gone.
    Menu(20006, 1141);
    // The prefix "user=2" fits the bots' ids of the form 20xxx and not my 10001. Each call uses up
    // one line, so as many kicks as there are other users must arrive.
    for (DWORD i = 0; i < dwOthers; i++) EXPECT_NE("", WaitLine("manage kick user=2")) << i;
    EXPECT_EQ(std::string::npos, m_Server.LogText().find("kick user=10001"));
    EXPECT_EQ(std::vector<std::string>{}, m_Server.Errors());
}

TEST_F(RoomManage, TitleMenusCopyNameAndTheRulePage) {
    Enter(0, 0);
    // Each below its button: the seat menu below the automatic search's.
    auto BottomLeft = [&](UINT uID) {
        // Screen coordinates, the same as those AnswerMenu keeps in g_ptMenu.
        CRect rc;
        m_pRoom->GetDlgItem(uID)->GetWindowRect(&rc);
        return std::make_pair((int)rc.left, (int)rc.bottom);
    };
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_FIND_SEAT, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::wstring>{L"1150", L"1151"}), g_MenuItems);
    EXPECT_EQ(BottomLeft(IDC_ROOM_AUTO_SIT), std::make_pair((int)g_ptMenu.x, (int)g_ptMenu.y));
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_MENU, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::wstring>{L"1147", L"1148", L"1149"}), g_MenuItems);
    EXPECT_EQ(BottomLeft(IDC_ROOM_MENU), std::make_pair((int)g_ptMenu.x, (int)g_ptMenu.y));
    // The rule page goes to the shell seam.
    CShellRecorder Shell;
    // The former services are kept and put back below, since Shell is a local object and must not
    // stay installed after the test returns.
    CLobbyServices* pOld = SetLobbyServices(&Shell);
    TakeLog();
    g_uChoose = 1149;
    m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_MENU, BN_CLICKED), 0);
    // The command was only posted by the menu hook, so it has to be pumped through while the
    // recorder is still installed.
    zqtest::Pump(50);
    SetLobbyServices(pOld);
    std::vector<std::wstring> Log = TakeLog();
    // Kind 10 is the one Enter's script gives the server.
    EXPECT_NE(Log.end(), std::find(Log.begin(), Log.end(), std::wstring(L"open ") + g_GlobalUnits.GetRuleURL(10)));
    // A player has no manager items; the name goes to the clipboard as ANSI
    // text and into the chat input.
    Menu(kBot, 1127);
    EXPECT_EQ(g_MenuItems.end(), std::find(g_MenuItems.begin(), g_MenuItems.end(), L"1138"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    // The text is copied before the clipboard is closed, because the handle belongs to the
    // clipboard. Without any text the string is empty and the comparison below fails in the
    // ordinary way.
    std::string strClip = hText != nullptr ? static_cast<const char*>(::GlobalLock(hText)) : "";
    if (hText != nullptr) ::GlobalUnlock(hText);
    ::CloseClipboard();
    // The expected name goes through the same ANSI code page, so the comparison doesn't depend on
    // the system's language.
    char szExpected[64];
    ::WideCharToMultiByte(CP_ACP, 0, L"玩家0005", -1, szExpected, 64, nullptr, nullptr);
    EXPECT_EQ(szExpected, strClip);
    wchar_t szInput[64] = L"";
    m_pRoom->GetDlgItemText(IDC_ROOM_CHAT_INPUT, szInput, 64);
    EXPECT_STREQ(L"玩家0005", szInput);
}

TEST_F(RoomManage, ManagerDialogs) {
    Enter(1, kAllRights);
    const DWORD kTarget = 20012;
    // Written straight into the page's own user data, with no request to the server. These three
    // bits are what the rights dialog shows further down as 00011001.
    User(kTarget)->GetUserData()->dwUserRight = 0x1 | 0x10 | 0x800;
    // Room for the largest request built here, the 1032 bytes of the cut warning.
    BYTE cb[2048];

    // Warning: the target's id and name, the checks, the send and the preview.
    Menu(kTarget, 1137);
    tagRoomDialogs* pDialogs = m_pRoom->GetRoomDialogs();
    ASSERT_NE(nullptr, pDialogs);
    CDlgSendWarning& Warning = pDialogs->Warning;
    ASSERT_NE(nullptr, Warning.GetSafeHwnd());
    wchar_t szText[64];
    Warning.GetWindowText(szText, 64);
    EXPECT_STREQ(L"发送警告：", szText);
    Warning.GetDlgItemText(1024, szText, 64);
    EXPECT_STREQ(L"20012", szText);
    Warning.GetDlgItemText(1006, szText, 64);
    EXPECT_STREQ(L"玩家0012", szText);
    TakeLog();
    // The text is still empty, so this gives the first of the two boxes; the preview gives the
    // second. An empty warning sent by mistake would be the line the next WaitLine finds.
    Click(Warning, IDOK);
    Warning.SetDlgItemText(1077, L"请文明游戏");
    Click(Warning, 1074);
    EXPECT_EQ((std::vector<std::wstring>{L"box 提示消息 | 警告消息不能为空，请写入警告消息内容！",
                                         L"box 警告预览： | 请文明游戏"}),
              Boxes());
    m_pRoom->RedrawWindow();
    Warning.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    // The dialog was redrawn at once with its children so the picture shows its current state. An
    // empty result from the save fails the test.
    EXPECT_FALSE(zqtest::SaveClientShot(Warning.GetSafeHwnd(), L"DlgSendWarning").empty());
    Click(Warning, IDOK);
    // The same builder supplies the expected bytes, and the text field shows separately how the
    // server read them.
    WORD n = BuildWarningRequest(kTarget, L"请文明游戏", cb);
    EXPECT_EQ("manage warning user=20012 text=请文明游戏 data=" + Hex(cb, n), WaitLine("manage warning"));
    Warning.GetDlgItemText(1077, szText, 64);
    // A sent warning clears the text and leaves the dialog open for the next one.
    EXPECT_STREQ(L"", szText);
    EXPECT_NE(nullptr, Warning.GetSafeHwnd());
    // 600 characters go as 511 and the terminator.
    Warning.SetDlgItemText(1077, std::wstring(600, L'x').c_str());
    Click(Warning, IDOK);
    n = BuildWarningRequest(kTarget, std::wstring(511, L'x').c_str(), cb);
    // 8 bytes stand before the text, and 511 characters plus the terminator take 512 * 2 = 1024
    // bytes.
    ASSERT_EQ(8 + 1024, n);
    EXPECT_EQ("manage warning user=20012 text=" + std::string(511, 'x') + " data=" + Hex(cb, n),
              WaitLine("manage warning"));
    // The target leaves: nothing is sent.
    Warning.SetDlgItemText(1077, L"再见");
    // The open dialog is pointed at another user, so that kTarget stays in the room for the
    // dialogs that follow.
    ASSERT_TRUE(Warning.SetUserItem(User(20013)));
    g_Answers = {IDYES};
    Menu(20013, 1139);
    ASSERT_NE("", WaitLine("manage kick user=20013"));
    // Waits until the page itself has dropped the user; the server's log line alone comes too
    // early for the check on OK.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return User(20013) == nullptr; }, 5000));
    // Drops what the kick logged, so only the box from the next click is compared.
    TakeLog();
    Click(Warning, IDOK);
    EXPECT_EQ((std::vector<std::wstring>{L"box 提示消息 | 目标用户已经离开了游戏房间，无法向此用户发送警告通知！"}),
              Boxes());
    // Cancel destroys the window only. The dialog object stays in pDialogs, so the reference can
    // still be asked for its handle.
    Warning.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, Warning.GetSafeHwnd());

    // Rights: the target's bits in the boxes, enabled by my rights, and back.
    Menu(kTarget, 1134);
    CDlgUserRight& Right = pDialogs->UserRight;
    ASSERT_NE(nullptr, Right.GetSafeHwnd());
    Right.GetWindowText(szText, 64);
    EXPECT_STREQ(L"权限管理：", szText);
    std::wstring Checked;
    for (int i = 0; i < RIGHT_BOX_COUNT; i++) {
        Checked += Right.IsBoxChecked(i) ? L"1" : L"0";
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Right.GetSafeHwnd(), g_RightBoxes[i].uControlID))) << i;
    }
    //       game acct lobby gamechat play short lookon bugle
    EXPECT_EQ(L"00011001", Checked);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Right.GetSafeHwnd(), IDOK)));
    Right.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(Right.GetSafeHwnd(), L"DlgUserRight").empty());
    // Turns on the seventh box, so 00011001 becomes 00011011. In the data these are eight bytes of
    // 0 or 1 after the id, 2C4E0000 for 20012. Unlike the warning, OK closes this dialog.
    Toggle(Right, g_RightBoxes[RIGHT_BOX_LOOKON].uControlID);
    Click(Right, IDOK);
    EXPECT_EQ("manage right user=20012 flags=00011011 data=2C4E00000000000101000101", WaitLine("manage right"));
    EXPECT_EQ(nullptr, Right.GetSafeHwnd());

    // System message: the type checks, then the send.
    Menu(kTarget, 1135);
    CDlgSystemMessage& Message = pDialogs->SystemMessage;
    ASSERT_NE(nullptr, Message.GetSafeHwnd());
    Message.SetDlgItemText(1080, L"今晚维护");
    TakeLog();
    // Refused twice: first with no box checked, then with 1081 alone, which doesn't count as a
    // type. Once 1079 is on as well, the message goes out with room=1 and broadcast=1.
    Click(Message, IDOK);
    Toggle(Message, 1081);
    Click(Message, IDOK);
    Click(Message, 1074);
    EXPECT_EQ((std::vector<std::wstring>{L"box 提示消息 | 发送失败，请选择系统消息的类型！",
                                         L"box 提示消息 | 发送失败，请选择系统消息的类型！",
                                         L"box 消息预览： | 今晚维护"}),
              Boxes());
    Toggle(Message, 1079);
    Message.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(Message.GetSafeHwnd(), L"DlgSystemMessage").empty());
    Click(Message, IDOK);
    n = BuildSystemMessageRequest(false, true, true, L"今晚维护", cb);
    EXPECT_EQ("manage sysmsg game=0 room=1 broadcast=1 text=今晚维护 data=" + Hex(cb, n), WaitLine("manage sysmsg"));
    TakeLog();
    // The send cleared the text, so a second OK is refused for the missing text although the types
    // are still checked.
    Click(Message, IDOK);
    EXPECT_EQ((std::vector<std::wstring>{L"box 提示消息 | 系统消息不能为空，请写入系统消息内容！"}), Boxes());

    // Room options: every button at once, the reason only with three.
    Menu(kTarget, 1136);
    CDlgRoomManager& Options = pDialogs->RoomManager;
    ASSERT_NE(nullptr, Options.GetSafeHwnd());
    // 1144 is a control of this dialog here and has nothing to do with the menu command of the
    // same number.
    Options.SetDlgItemText(1144, L"维护");
    Options.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(Options.GetSafeHwnd(), L"DlgRoomManager").empty());
    for (const tagOptionButton& b : g_OptionButtons) {
        Click(Options, b.uControlID);
        std::string Line = WaitLine("manage option");
        std::string Expected = "manage option code=" + std::to_string(b.cbCode) + " flag=" + std::to_string(b.cbFlag) +
                               " reason=" + (b.bReason ? "维护" : "");
        // The raw bytes are cut off, leaving code, flag and reason. The reason stays in its field
        // throughout, so a button with bReason false must leave it out of its own accord.
        EXPECT_EQ(Expected, Line.substr(0, Line.find(" data="))) << b.uControlID;
    }
    EXPECT_NE(nullptr, Options.GetSafeHwnd());
    EXPECT_EQ(std::vector<std::string>{}, m_Server.Errors());
}

TEST_F(RoomManage, NoRightsNoBoxes) {
    // A manager by order but without a single right: the rights dialog still opens, with its boxes
    // and OK disabled.
    Enter(1, 0);
    Menu(20012, 1134);
    tagRoomDialogs* pDialogs = m_pRoom->GetRoomDialogs();
    ASSERT_NE(nullptr, pDialogs);
    CDlgUserRight& Right = pDialogs->UserRight;
    ASSERT_NE(nullptr, Right.GetSafeHwnd());
    for (int i = 0; i < RIGHT_BOX_COUNT; i++)
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Right.GetSafeHwnd(), g_RightBoxes[i].uControlID))) << i;
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Right.GetSafeHwnd(), IDOK)));
    // Commands without their bits open nothing and send nothing.
    for (UINT u : {1135u, 1136u, 1137u, 1138u, 1143u}) Menu(20012, u);
    // The menu hook posted these commands without regard to the menu's items, so it is the command
    // handlers themselves that must have refused.
    EXPECT_EQ(nullptr, pDialogs->Warning.GetSafeHwnd());
    EXPECT_EQ(nullptr, pDialogs->SystemMessage.GetSafeHwnd());
    EXPECT_EQ(nullptr, pDialogs->RoomManager.GetSafeHwnd());
    // A request that must not come can't be waited for, so the server gets some time before its
    // log is read.
    zqtest::Pump(300);
    EXPECT_EQ(std::string::npos, m_Server.LogText().find(" manage "));
}

TEST_F(RoomManage, TableSearchStepsThroughTheTables) {
    Enter(0, 0);
    // Tables: 0 full and playing, 1 one chair free, 2 two, 3 three, 4 three
    // and locked, the rest empty.
    auto Open = [&] {
        g_uChoose = IDM_SEARCH_TABLE;
        m_pRoom->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROOM_FIND_SEAT, BN_CLICKED), 0);
        zqtest::Pump(50);
    };
    Open();
    ASSERT_NE(nullptr, m_pRoom->GetRoomDialogs());
    CDlgSearchTable& Search = m_pRoom->GetRoomDialogs()->SearchTable;
    ASSERT_NE(nullptr, Search.GetSafeHwnd());
    wchar_t szText[64];
    Search.GetWindowText(szText, 64);
    EXPECT_STREQ(L"查找座位", szText);
    tagSearchTable Record;
    Search.FillSearch(Record);
    // The options a fresh dialog starts with: one free, two free and not full on, all free off,
    // locked tables skipped, the search beginning at table 0.
    EXPECT_EQ((std::vector<int>{1, 1, 0, 1, 1, 0}),
              (std::vector<int>{Record.bOneNull, Record.bTwoNull, Record.bAllNull, Record.bNotFull, Record.bFilterPass,
                                Record.wStartTableID}));
    // No table has been found yet, so there is none to join.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Search.GetSafeHwnd(), IDC_SEARCH_QUICK_JOIN)));

    // Each entry of Tables is one press of the search button. With the defaults, full table 0 is
    // passed, 1, 2 and 3 are found, locked 4 and the empty tables are passed, and the search wraps
    // round to 1. A single fitting table is found again, as in {1, 1}.
    struct Case {
        const char* pszName;
        bool bOne, bTwo, bNotFull, bAll, bFilter;
        std::vector<int> Tables;   // found by the searches in a row (-1: none)
    } const kCases[] = {
        {"defaults", true, true, true, false, true, {1, 2, 3, 1}},
        {"all free only", false, false, false, true, false, {5, 6, 7}},
        {"some free: a locked table without my password is passed", false, false, true, false, false, {1, 2, 3, 1}},
        {"one free only", true, false, false, false, true, {1, 1}},
        {"two free only", false, true, false, false, true, {2, 2}},
        {"nothing but skip locked", false, false, false, false, true, {-1}},
    };
    for (const Case& c : kCases) {
        Open();
        const UINT kIDs[] = {IDC_SEARCH_ONE_NULL, IDC_SEARCH_TWO_NULL, IDC_SEARCH_NOT_FULL, IDC_SEARCH_ALL_NULL,
                             IDC_SEARCH_FILTER_PASS};
        // In the same order as kIDs; the two arrays are walked together.
        const bool kOn[] = {c.bOne, c.bTwo, c.bNotFull, c.bAll, c.bFilter};
        for (int i = 0; i < 5; i++) Search.SetOption(kIDs[i], kOn[i]);
        TakeLog();
        std::vector<int> Found;
        for (size_t i = 0; i < c.Tables.size(); i++) {
            Search.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            WORD w = Search.GetLastTable();
            Found.push_back(w == INVALID_TABLE ? -1 : (int)w);
            // The preview must follow the search and show the table just found.
            if (w != INVALID_TABLE) EXPECT_EQ(w, Search.GetPreview().GetTableID()) << c.pszName;
        }
        EXPECT_EQ(c.Tables, Found) << c.pszName;
        std::vector<std::wstring> Expected;
        // Only a search that finds nothing shows a box; the other cases must leave the log free of
        // them.
        if (c.Tables.back() == -1)
            Expected.push_back(L"box 提示消息 | 抱歉，暂时不能找到符合您所要求的游戏桌，请调整搜索选项或者稍后再次尝试！");
        EXPECT_EQ(Expected, Boxes()) << c.pszName;
    }

    // A table that filled up since the search: the message, the dialog stays.
    Open();
    Search.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The last case left only the skip-locked option on, which finds nothing, so reaching table 1
    // also shows that opening the dialog again restores the default options.
    ASSERT_EQ(1, Search.GetLastTable());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Search.GetSafeHwnd(), IDC_SEARCH_QUICK_JOIN)));
    Search.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(Search.GetSafeHwnd(), L"DlgSearchTable").empty());
    CTableFrame& Frame = m_pRoom->GetTableFrame();
    // Fills the table's one free chair on the page only. The server still has it free, which is
    // why the join succeeds once the chair is cleared again below.
    Frame.SetUserInfo(1, 3, User(20020));
    TakeLog();
    Search.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_QUICK_JOIN, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::wstring>{L"box 提示消息 | 此游戏桌已经满人了，无法加入此游戏桌，请重新搜索后再次尝试！"}),
              Boxes());
    EXPECT_NE(nullptr, Search.GetSafeHwnd());
    Frame.SetUserInfo(1, 3, nullptr);

    // Quick join sits at the table's last free chair and closes the dialog.
    Search.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_QUICK_JOIN, BN_CLICKED), 0);
    EXPECT_EQ("sit table=1 chair=3 password= -> ok", WaitLine("sit table="));
    EXPECT_EQ(nullptr, Search.GetSafeHwnd());
    // The dialog closes at once, but my own table changes only when the server's answer has
    // arrived.
    EXPECT_TRUE(zqtest::PumpUntil([&] { return m_pRoom->GetMeUserItem()->GetUserData()->wTableID == 1; }, 5000));
}

TEST_F(RoomManage, FindUserByNameAndId) {
    Enter(1, kAllRights);
    Menu(kBot, IDM_FIND_USER);
    ASSERT_NE(nullptr, m_pRoom->GetRoomDialogs());
    CDlgFindUser& Find = m_pRoom->GetRoomDialogs()->FindUser;
    ASSERT_NE(nullptr, Find.GetSafeHwnd());
    wchar_t szText[64];
    Find.GetWindowText(szText, 64);
    EXPECT_STREQ(L"查找玩家", szText);
    CUserListView& List = Find.GetUserList();
    EXPECT_GT(List.GetColumnCount(), 0);
    // Sorted by id, so the comparison doesn't depend on the order in which the list shows its
    // rows.
    auto Rows = [&] {
        std::vector<DWORD> v;
        for (int i = 0; i < List.GetItemCount(); i++) v.push_back(List.GetRowUser(i)->GetUserID());
        std::sort(v.begin(), v.end());
        return v;
    };
    // Fills both fields, empties the log and searches, so the boxes returned belong to this search
    // alone.
    auto Find_ = [&](const wchar_t* pszName, const wchar_t* pszID) {
        Find.SetDlgItemText(IDC_FIND_USER_NAME, pszName);
        Find.SetDlgItemText(IDC_FIND_USER_ID, pszID);
        TakeLog();
        Find.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return Boxes();
    };
    // A user is listed when either the name or the id fits: "ayer" with 20003 gives both 10001 and
    // 20003. A part of a name is enough and case doesn't matter, as "PLAYER1" and "ayer" both find
    // 10001. Someone who fits by both name and id is listed once.
    struct Case {
        const wchar_t* pszName;
        const wchar_t* pszID;
        std::vector<DWORD> Rows;
        std::vector<std::wstring> Boxes;
    } const kCases[] = {
        {L"", L"", {}, {L"box 提示消息 | 请输入要查找的 用户名字！"}},
        {L"玩家001", L"", {20010, 20011, 20012, 20013, 20014, 20015, 20016, 20017, 20018, 20019}, {}},
        {L"PLAYER1", L"", {10001}, {}},
        {L"ayer", L"20003", {10001, 20003}, {}},
        {L"玩家0003", L"20003", {20003}, {}},
        {L"无此人", L"0", {}, {L"box 温馨提示 | 找不到适合条件的用户信息！"}},
    };
    for (const Case& c : kCases) {
        if (c.pszName[0] == 0) Find.SetDlgItemText(IDC_FIND_USER_NAME, L"");
        std::vector<std::wstring> Got = Find_(c.pszName, c.pszID);
        EXPECT_EQ(c.Boxes, Got) << (int)(&c - kCases);
        // Without a name the search ends at the prompt, so for that case only the box is compared.
        if (c.pszName[0] != 0) EXPECT_EQ(c.Rows, Rows()) << (int)(&c - kCases);
    }
    // A listed user who leaves disappears from the list.
    Find_(L"玩家001", L"");
    ASSERT_EQ(10u, Rows().size());
    Find.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::Pump(200);
    EXPECT_FALSE(zqtest::SaveClientShot(Find.GetSafeHwnd(), L"DlgFindUser").empty());
    g_Answers = {IDYES};
    Menu(20015, 1139);
    // The kick goes through the room, and the find dialog's list has to follow by itself while it
    // stays open, from ten rows to nine.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Rows().size() == 9; }, 5000));
    std::vector<DWORD> Left = Rows();
    EXPECT_EQ(Left.end(), std::find(Left.begin(), Left.end(), 20015u));
    // A right click on a row opens the room's user menu for its user.
    NMITEMACTIVATE Click = {};
    Click.hdr.hwndFrom = List.GetSafeHwnd();
    Click.hdr.idFrom = IDC_FIND_USER_LIST;
    Click.hdr.code = NM_RCLICK;
    // Row 0 is whoever the list shows first, so the check below asks the list for that user and
    // doesn't assume an id.
    Click.iItem = 0;
    g_MenuItems.clear();
    Find.SendMessage(WM_NOTIFY, IDC_FIND_USER_LIST, (LPARAM)&Click);
    ASSERT_FALSE(g_MenuItems.empty());
    EXPECT_EQ(L"1125", g_MenuItems[0]);
    EXPECT_EQ(List.GetRowUser(0)->GetUserID(), m_pRoom->GetMenuUserID());
}

}  // namespace
