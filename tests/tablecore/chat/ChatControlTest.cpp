// The chat control in a process of its own (it takes the kernel, the message
// proxy and the avatar view from the process registry and registers itself
// there): its tabs and children, the layout, the player list and targets,
// the send throttle on an injected clock, the menus answered through the
// popup hook and driven by their commands, the phrase file, the fade, and
// the game view's table showing through the panel's open parts.
#include "ChatControl.h"
#include "GameFrameView.h"
#include "GlobalOption.h"
#include "RoomCommand.h"
#include "TableCoreExport.h"
#include "UserListKernel.h"
#include "ExpressionPicker.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/Expression.h"
#include "components/courier/HintMsgBox.h"
#include "components/courier/IMessageProxy.h"
#include "controls/PaintHooker.h"
#include "controls/SkinImage.h"
#include "shop/ShopManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>

using namespace zqtest;

namespace {

// A kernel that records what the control asks of it.
class ChatKernel : public ListTestKernel {
public:
    tagTableInfo m_Table = {};
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IClientKernel, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IClientKernel, Guid, dwQueryVer);
        return nullptr;
    }
    tagTableInfo* GetTableInfo() override { return &m_Table; }
    bool SendChatMessage(DWORD dwTarget, const wchar_t* pszText, COLORREF crColor) override {
        Record(L"chat %lu %s %06lx", dwTarget, pszText, (unsigned long)crColor);
        return true;
    }
    bool AllowUserLookon(DWORD dwUserID, bool bAllow) override {
        Record(L"lookon %lu %d", dwUserID, bAllow ? 1 : 0);
        return true;
    }
    bool SendSocketData(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        DWORD dwValue = 0;
        if (wSize == sizeof(DWORD)) memcpy(&dwValue, pData, sizeof(DWORD));
        Record(L"socket %u %u %u %lu", wMain, wSub, wSize, dwValue);
        return true;
    }
};

// The shop manager: only the bugle is asked for.
class ChatShop : public IShopManager {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IShopManager, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IShopManager, Guid, dwQueryVer);
        return nullptr;
    }
    int GetShopHeight() override { return 0; }
    const void* GetPropertyRecord(WORD) override { return nullptr; }
    const void* GetPresentRecord(WORD) override { return nullptr; }
    bool SetShopInteraction(IZQUnknown*) override { return false; }
    bool SetMessageProxy(IZQUnknown*) override { return false; }
    void SetClientKind(BYTE) override {}
    void SetHostWindow(CWnd*) override {}
    void MoveShopWindow(int, int, int, int) override {}
    void ShowBugle() override { Record(L"bugle"); }
    void Reserved() override {}
    void SetPresentTarget(tagUserData*) override {}
    bool OpenPresentMenu(DWORD, CVideoServiceControl*) override { return false; }
};

ChatKernel g_Kernel;
ChatShop g_Shop;
IMessageProxy* g_pProxy = nullptr;
time_t g_tNow = 1000;
bool g_bInside = false;
UINT g_uChoose = 0;
// The items of the last tracked menu: "id", "id off", "id on" (checked) or "-".
std::vector<std::wstring> g_MenuItems;
int g_nMenus = 0;

time_t TestClock() { return g_tNow; }
void TestApp() { static CWinApp s_App(L"ChatControlTest"); }
bool TestCursor(HWND) { return g_bInside; }

BOOL CALLBACK AnswerMenu(HMENU hMenu, UINT, int, int, HWND hOwner, LPCRECT) {
    g_nMenus++;
    g_MenuItems.clear();
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        const UINT uState = ::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION);
        if ((uState & MF_SEPARATOR) || ::GetMenuItemID(hMenu, i) == 0) {
            g_MenuItems.push_back(L"-");
            continue;
        }
        std::wstring s = std::to_wstring(::GetMenuItemID(hMenu, i));
        if (uState & (MF_GRAYED | MF_DISABLED)) s += L" off";
        if (uState & MF_CHECKED) s += L" on";
        g_MenuItems.push_back(s);
    }
    if (g_uChoose != 0) ::PostMessageW(hOwner, WM_COMMAND, g_uChoose, 0);
    g_uChoose = 0;
    return TRUE;
}

int AnswerBox(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"box %s | %s", pszCaption, pszText);
    return IDOK;
}

struct User {
    tagUserData d = {};
    User(DWORD dwUserID, const wchar_t* pszName, WORD wChair, BYTE cbStatus) {
        d.dwUserID = dwUserID;
        lstrcpynW(d.szNickName, pszName, 32);
        d.wChairID = wChair;
        d.wTableID = 1;
        d.cbUserStatus = cbStatus;
    }
};

std::wstring Text(CWnd& Wnd) {
    CString s;
    Wnd.GetWindowTextW(s);
    return std::wstring((LPCWSTR)s);
}

class ChatControl : public testing::Test {
protected:
    static void SetUpTestSuite() {
        TestApp();
        CGlobalModule* pModule = CGlobalModule::GetGlobalModule();
        pModule->RegisterGlobalModule(GLOBAL_MODULE_KERNEL, &g_Kernel);
        pModule->RegisterGlobalModule(GLOBAL_MODULE_SHOP, &g_Shop);
        g_pProxy = static_cast<IMessageProxy*>(CreateMessageProxy(IID_IMessageProxy, VER_IMessageProxy));
        if (g_pProxy != nullptr) pModule->RegisterGlobalModule(GLOBAL_MODULE_MESSAGE_PROXY, g_pProxy);
        auto* pAvatar = static_cast<IZQUnknown*>(CreateAvatarView(IID_IAvatarView, VER_IAvatarView));
        if (pAvatar != nullptr) pModule->RegisterGlobalModule(GLOBAL_MODULE_AVATAR_VIEW, pAvatar);
        CChatControl::SetClock(TestClock);
        CChatControl::SetCursorTest(TestCursor);
        AfxSetTrackPopupMenuHook(AnswerMenu);
        SetInformationAnswerHook(AnswerBox);
    }
    static void TearDownTestSuite() {
        AfxSetTrackPopupMenuHook(nullptr);
        SetInformationAnswerHook(nullptr);
    }
    void SetUp() override {
        ASSERT_NE(nullptr, g_pProxy);
        LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                               (HBRUSH)::GetStockObject(GRAY_BRUSH));
        ASSERT_TRUE(m_View.CreateEx(0, pszClass, L"ChatControlTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                                    300, 720, nullptr, nullptr));
        m_pChat = static_cast<IChatControl*>(CreateChatControl(IID_IChatControl, VER_IChatControl));
        ASSERT_NE(nullptr, m_pChat);
        m_pControl = static_cast<CChatControl*>(m_pChat);
        ASSERT_TRUE(m_pChat->CreateControl(&m_View, 5, 475, 230, 211, nullptr));
        g_Kernel.m_pMe = &m_Me.d;
        g_Kernel.m_Table = tagTableInfo{};
        g_GlobalOption.m_crChatColor = CChatControl::m_crColorTable[0];
        g_tNow = 1000;
        g_MenuItems.clear();
        g_nMenus = 0;
        TakeLog();
    }
    void TearDown() override {
        if (m_pChat != nullptr) m_pChat->Release();
        m_View.DestroyWindow();
        g_Kernel.m_pMe = nullptr;
    }
    void Command(UINT nID) {
        m_pControl->SendMessageW(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
        DrainMessages();
    }
    void Type(const wchar_t* pszText) { m_pControl->GetInput().SetWindowTextW(pszText); }
    void RightClickRow(int nRow) {
        NMITEMACTIVATE nm = {};
        nm.hdr.hwndFrom = m_pControl->GetUserList().GetSafeHwnd();
        nm.hdr.idFrom = IDC_CHAT_USER_LIST;
        nm.hdr.code = NM_RCLICK;
        nm.iItem = nRow;
        m_pControl->SendMessageW(WM_NOTIFY, IDC_CHAT_USER_LIST, (LPARAM)&nm);
        DrainMessages();
    }
    std::wstring ChatText() { return Text(m_pControl->GetChatText()); }
    CRect ItemRect(UINT nID) {
        CRect rc;
        ::GetWindowRect(m_pControl->GetItem(nID)->GetSafeHwnd(), &rc);
        m_pControl->ScreenToClient(&rc);
        return rc;
    }

    CWnd m_View;
    IChatControl* m_pChat = nullptr;
    CChatControl* m_pControl = nullptr;
    User m_Me{7, L"自己", 0, USER_SEATED};
};

}  // namespace

// The children and their ids, the two tabs, "公共" selected, the first
// control registered under the chat's id, and the layout of a panel whose
// tab skin is taller than fits.
TEST_F(ChatControl, CreatesTabsChildrenAndLayout) {
    HWND hPanel = m_pControl->GetSafeHwnd();
    EXPECT_EQ(IDC_CHAT_PANEL, ::GetDlgCtrlID(hPanel));
    for (UINT nID : {IDC_CHAT_TAB, IDC_CHAT_EXPRESSION, IDC_CHAT_COLOR, IDC_CHAT_CLEAR, IDC_CHAT_BUGLE, IDC_CHAT_TARGET,
                     IDC_CHAT_INPUT, IDC_CHAT_SEND})
        EXPECT_NE(nullptr, ::GetDlgItem(hPanel, nID)) << nID;
    HWND hTab = m_pControl->GetTabCtrl().GetSafeHwnd();
    EXPECT_EQ(hTab, ::GetParent(m_pControl->GetChatText().GetSafeHwnd()));
    EXPECT_EQ(hTab, ::GetParent(m_pControl->GetUserList().GetSafeHwnd()));
    ASSERT_EQ(2, m_pControl->GetTabCtrl().GetCount());
    EXPECT_EQ(std::wstring(L"聊天"), std::wstring(m_pControl->GetTabCtrl().GetItem(0)->strText));
    EXPECT_EQ(std::wstring(L"玩家列表"), std::wstring(m_pControl->GetTabCtrl().GetItem(1)->strText));
    CTransComboBox& Combo = m_pControl->GetTargetCombo();
    ASSERT_EQ(1, Combo.GetCount());
    EXPECT_EQ(0, Combo.GetCurSel());
    EXPECT_EQ(0u, (DWORD)Combo.GetItemData(0));

    void* pRegistered =
        CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_IChatControl, VER_IChatControl);
    EXPECT_NE(nullptr, pRegistered);

    // The panel at (5, 475), 230 x 211; the tab skin is 230 x 168, more than
    // fits over the two rows, so the tab control shrinks.
    CRect rcPanel;
    m_pControl->GetWindowRect(&rcPanel);
    m_View.ScreenToClient(&rcPanel);
    EXPECT_EQ(CRect(5, 475, 235, 686), rcPanel);
    const CRect rcTab = ItemRect(IDC_CHAT_TAB), rcColor = ItemRect(IDC_CHAT_COLOR), rcCombo = ItemRect(IDC_CHAT_TARGET);
    const int bw = rcColor.Width(), bh = rcColor.Height(), ch = rcCombo.Height();
    ASSERT_GT(bw, 0);
    ASSERT_GT(ch, 0);
    EXPECT_EQ(CRect(0, 0, 230, 211 - bh - ch - 2), rcTab);
    const int t = rcTab.bottom, half = 115;
    struct Case {
        UINT nID;
        int x, y;
    } Cases[] = {
        {IDC_CHAT_COLOR, half - 2 * bw - 9, t},
        {IDC_CHAT_EXPRESSION, half - bw - 7, t},
        {IDC_CHAT_CLEAR, half - 5, t},
        {IDC_CHAT_BUGLE, half + bw - 3, t},
        {IDC_CHAT_TARGET, 0, t + bh + 2},
        {IDC_CHAT_INPUT, half - ItemRect(IDC_CHAT_INPUT).Width() / 2 + 4, t + bh + 2},
        {IDC_CHAT_SEND, 230 - ItemRect(IDC_CHAT_SEND).Width(), t + bh + 2},
    };
    for (const Case& c : Cases) EXPECT_EQ(CPoint(c.x, c.y), ItemRect(c.nID).TopLeft()) << c.nID;

    // An override replaces one coordinate; -1 keeps the computed one.
    POINT ptItems[CHAT_ITEM_POSITIONS];
    for (POINT& pt : ptItems) pt = POINT{-1, -1};
    ptItems[6] = POINT{150, -1};
    m_pChat->SetItemPosition(ptItems);
    EXPECT_EQ(CPoint(150, t + bh + 2), ItemRect(IDC_CHAT_SEND).TopLeft());
    // A taller panel keeps the tab control at its skin's height, a wider one
    // centres it.
    m_pChat->SetItemPosition(std::vector<POINT>(CHAT_ITEM_POSITIONS, POINT{-1, -1}).data());
    IChatControl* pWide = static_cast<IChatControl*>(CreateChatControl(IID_IChatControl, VER_IChatControl));
    ASSERT_TRUE(pWide->CreateControl(&m_View, 0, 0, 250, 300, nullptr));
    CRect rcWide;
    ::GetWindowRect(::GetDlgItem(static_cast<CChatControl*>(pWide)->GetSafeHwnd(), IDC_CHAT_TAB), &rcWide);
    static_cast<CChatControl*>(pWide)->ScreenToClient(&rcWide);
    EXPECT_EQ(CRect(10, 0, 240, 168), rcWide);
    EXPECT_EQ(pRegistered, CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_IChatControl,
                                                                               VER_IChatControl))
        << "a second control stays unregistered";
    pWide->Release();
    EXPECT_EQ(pRegistered, CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_IChatControl,
                                                                               VER_IChatControl));
    // A released control leaves the registry; the next one takes its place.
    m_pChat->Release();
    m_pChat = nullptr;
    EXPECT_EQ(nullptr, CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_IChatControl,
                                                                           VER_IChatControl));
    IChatControl* pNext = static_cast<IChatControl*>(CreateChatControl(IID_IChatControl, VER_IChatControl));
    ASSERT_TRUE(pNext->CreateControl(&m_View, 0, 0, 230, 211, nullptr));
    EXPECT_EQ(static_cast<void*>(pNext), CGlobalModule::GetGlobalModule()->QueryGlobalModule(
                                             GLOBAL_MODULE_CHAT, IID_IChatControl, VER_IChatControl));
    pNext->Release();
    // Only the registered interface unregisters its id.
    EXPECT_FALSE(CGlobalModule::GetGlobalModule()->UnregisterGlobalModule(GLOBAL_MODULE_SHOP, &g_Kernel));
    EXPECT_FALSE(CGlobalModule::GetGlobalModule()->UnregisterGlobalModule(GLOBAL_MODULE_CHAT, &g_Shop));
    EXPECT_NE(nullptr, CGlobalModule::GetGlobalModule()->QueryGlobalModule(GLOBAL_MODULE_SHOP, IID_IShopManager,
                                                                           ZQ_INTERFACE_VERSION(1, 1)));
}

// The player list takes the kernel sink's users; the target combo the
// chat objects, searched from its second entry.
TEST_F(ChatControl, PlayerListAndTargets) {
    User a(11, L"甲", 1, USER_SEATED), b(12, L"乙", 2, USER_PLAYING), c(13, L"丙", 0, USER_LOOKON);
    CTransUserList& List = m_pControl->GetUserList();
    for (User* p : {&a, &b, &c}) {
        EXPECT_TRUE(m_pChat->InsertUserItem(&p->d));
        EXPECT_TRUE(m_pChat->InsertChatObject(&p->d));
    }
    EXPECT_EQ(3, List.GetItemCount());
    CTransComboBox& Combo = m_pControl->GetTargetCombo();
    ASSERT_EQ(4, Combo.GetCount());
    b.d.cbUserStatus = USER_READY;
    EXPECT_TRUE(m_pChat->UpdateUserItem(&b.d));

    m_pChat->SetChatObject(12);
    EXPECT_EQ(2, Combo.GetCurSel());
    m_pChat->SetChatObject(0);
    EXPECT_EQ(2, Combo.GetCurSel()) << "the first entry is never searched";
    EXPECT_TRUE(m_pChat->DeleteChatObject(12));
    EXPECT_EQ(0, Combo.GetCurSel()) << "deleting the selected target selects 公共";
    EXPECT_FALSE(m_pChat->DeleteChatObject(12));
    EXPECT_EQ(3, Combo.GetCount());

    EXPECT_TRUE(m_pChat->DeleteUserItem(&a.d));
    EXPECT_EQ(2, List.GetItemCount());
    m_pChat->SetChatObject(13);
    m_pChat->ClearUserList();
    EXPECT_EQ(1, Combo.GetCount());
    EXPECT_EQ(0, Combo.GetCurSel());
    EXPECT_EQ(0, List.GetItemCount());
}

// A line within two seconds of the last shows the speed line and stays in
// the input; after three it goes, to the picked target in the chat colour.
TEST_F(ChatControl, SendThrottleOnTheClock) {
    User a(11, L"甲", 1, USER_SEATED);
    m_pChat->InsertChatObject(&a.d);
    m_pChat->SetChatColor(5);
    m_pChat->SetChatColor(7);   // ignored
    struct Step {
        time_t tNow;
        const wchar_t* pszTyped;
        DWORD dwTarget;   // 0 everyone
        std::vector<std::wstring> Expected;
        const wchar_t* pszLeft;   // the input afterwards
    } Steps[] = {
        {1000, L"你好", 0, {L"chat 0 你好 ff0000"}, L""},
        {1002, L"再来", 11, {}, L"再来"},
        {1003, L"再来", 11, {L"chat 11 再来 ff0000"}, L""},
        {1010, L"", 0, {}, L""},
    };
    for (const Step& s : Steps) {
        g_tNow = s.tNow;
        if (s.dwTarget != 0) m_pChat->SetChatObject(s.dwTarget); else m_pChat->ResetChatObject();
        Type(s.pszTyped);
        Command(IDC_CHAT_SEND);
        EXPECT_EQ(s.Expected, TakeLog()) << s.tNow;
        EXPECT_EQ(std::wstring(s.pszLeft), Text(m_pControl->GetInput())) << s.tNow;
    }
    EXPECT_NE(std::wstring::npos, ChatText().find(L"你的聊天速度太快了，请休息一会"));

    // An expression appends its code to the typed text and sends at once.
    g_tNow = 2000;
    Type(L"看");
    m_pControl->SendMessageW(WM_HIT_EXPRESSION, 0, 0);
    EXPECT_EQ(std::vector<std::wstring>{L"chat 0 看/:01 ff0000"}, TakeLog());

    // Return in the input sends instead of reaching the edit.
    g_tNow = 3000;
    Type(L"回车");
    MSG Msg = {m_pControl->GetInput().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_View.GetSafeHwnd(), &Msg));
    EXPECT_EQ(std::vector<std::wstring>{L"chat 0 回车 ff0000"}, TakeLog());
}

// Clear empties the chat text; the bugle asks the shop, only with the own
// user known.
TEST_F(ChatControl, ClearAndBugleButtons) {
    g_pProxy->InsertSystemString(L"一行", 0);
    EXPECT_NE(L"", ChatText());
    Command(IDC_CHAT_CLEAR);
    EXPECT_EQ(L"", ChatText());
    Command(IDC_CHAT_BUGLE);
    EXPECT_EQ(std::vector<std::wstring>{L"bugle"}, TakeLog());
    g_Kernel.m_pMe = nullptr;
    Command(IDC_CHAT_BUGLE);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
}

// The colour menu: a disabled title, the seven swatches with the current
// colour checked; a swatch's command sets the colour.
TEST_F(ChatControl, ColourMenuByCommand) {
    g_GlobalOption.m_crChatColor = CChatControl::m_crColorTable[3];
    g_uChoose = IDM_CHAT_COLOR_FIRST + 5;
    Command(IDC_CHAT_COLOR);
    const std::vector<std::wstring> Expected = {L"1133 off", L"-",    L"1134", L"1135", L"1136",
                                                L"1137 on",  L"1138", L"1139", L"1140"};
    EXPECT_EQ(Expected, g_MenuItems);
    EXPECT_EQ(CChatControl::m_crColorTable[5], g_GlobalOption.m_crChatColor);
    // Without the own user there is no menu.
    g_Kernel.m_pMe = nullptr;
    g_nMenus = 0;
    Command(IDC_CHAT_COLOR);
    EXPECT_EQ(0, g_nMenus);
}

// The user menu of a right-clicked row: which entries it has, the kick entry
// enabled only against a lower, idle user without master rights, and what
// each command does.
TEST_F(ChatControl, UserMenuByCommand) {
    m_Me.d.cbMasterOrder = 1;
    User idle(21, L"闲人", 0, USER_SEATED), playing(22, L"忙人", 0, USER_PLAYING), master(23, L"管理", 1, USER_SEATED);
    master.d.dwMasterRight = 1;
    for (User* p : {&idle, &playing, &master}) {
        m_pChat->InsertUserItem(&p->d);
        m_pChat->InsertChatObject(&p->d);
    }
    m_pChat->InsertUserItem(&m_Me.d);
    CTransUserList& List = m_pControl->GetUserList();
    auto RowOf = [&](const User& u) {
        for (int i = 0; i < List.GetItemCount(); i++)
            if ((tagUserData*)List.GetItemData(i) == &u.d) return i;
        return -1;
    };
    struct Case {
        const User* pUser;
        std::vector<std::wstring> Items;
    } Cases[] = {
        // Same chair as me: the look-on entries.
        {&idle, {L"1125 off", L"-", L"1127", L"1128", L"-", L"1130", L"1131", L"1132", L"-", L"1125", L"1125"}},
        {&playing, {L"1125 off", L"-", L"1127", L"1128", L"-", L"1130", L"1131", L"1132 off", L"-", L"1125", L"1125"}},
        {&master, {L"1125 off", L"-", L"1127", L"1128", L"1132 off", L"-", L"1125", L"1125"}},
        {&m_Me, {L"1125 off", L"-", L"1127", L"1132 off", L"-", L"1125", L"1125"}},
    };
    for (const Case& c : Cases) {
        RightClickRow(RowOf(*c.pUser));
        EXPECT_EQ(c.Items, g_MenuItems) << c.pUser->d.dwUserID;
    }

    // Chatting with the user: the cancel entry instead.
    m_pChat->SetChatObject(21);
    RightClickRow(RowOf(idle));
    EXPECT_EQ((std::vector<std::wstring>{L"1125 off", L"-", L"1127", L"1129", L"-", L"1130", L"1131", L"1132", L"-",
                                         L"1125", L"1125"}),
              g_MenuItems);

    struct Action {
        const User* pUser;
        UINT uCommand;
        std::vector<std::wstring> Log;
        int nTarget;   // combo selection afterwards, -1 not checked
    } Commands[] = {
        {&idle, IDM_CHAT_KICK, {L"socket 101 110 4 21"}, -1},
        {&playing, IDM_CHAT_KICK, {L"box 温馨提示 | 玩家已经开始游戏，不能踢人！"}, -1},
        {&idle, IDM_CHAT_ALLOW_LOOKON, {L"lookon 21 1"}, -1},
        {&idle, IDM_CHAT_FORBID_LOOKON, {L"lookon 21 0"}, -1},
        {&idle, IDM_CHAT_STOP_TALK, {}, 0},
        {&playing, IDM_CHAT_TALK_TO, {}, 2},
    };
    for (const Action& c : Commands) {
        TakeLog();
        g_uChoose = c.uCommand;
        RightClickRow(RowOf(*c.pUser));
        EXPECT_EQ(c.Log, TakeLog()) << c.uCommand;
        if (c.nTarget >= 0) EXPECT_EQ(c.nTarget, m_pControl->GetTargetCombo().GetCurSel()) << c.uCommand;
    }

    // Copy puts the nick name into the input.
    g_uChoose = IDM_CHAT_COPY_NAME;
    RightClickRow(RowOf(idle));
    EXPECT_EQ(std::wstring(L"闲人"), Text(m_pControl->GetInput()));

    // A match room opens no user menu.
    g_Kernel.m_Table.wGameGenre = GAME_GENRE_MATCH;
    g_nMenus = 0;
    RightClickRow(RowOf(idle));
    EXPECT_EQ(0, g_nMenus);
}

// The phrase menu from "ChatPhrase.ini" beside the program: at most fifteen,
// up to the first gap; a chosen phrase is trimmed and sent.
TEST_F(ChatControl, PhraseListFromTheFile) {
    const std::wstring strFile = (LPCWSTR)CChatControl::PhraseFilePath();
    const std::wstring strFolder = strFile.substr(0, strFile.rfind(L'\\'));
    EXPECT_NE(std::wstring::npos, strFile.find(L"\\ChatControlTest\\ChatPhrase.ini"));
    ::CreateDirectoryW(strFolder.c_str(), nullptr);
    auto Write = [&](const std::vector<int>& Numbers) {
        ::DeleteFileW(strFile.c_str());
        for (int n : Numbers) {
            wchar_t szKey[16], szValue[64];
            swprintf(szKey, 16, L"Phrase%d", n);
            swprintf(szValue, 64, L"  短语%d  ", n);
            ::WritePrivateProfileStringW(L"ChatPhrase", szKey, szValue, strFile.c_str());
        }
    };
    std::vector<int> All;
    for (int n = 1; n <= 20; n++) All.push_back(n);
    struct Case {
        std::vector<int> Numbers;
        int nEntries;   // -1: no menu
    } Cases[] = {{All, 15}, {{1, 2, 4, 5}, 2}, {{2, 3}, -1}, {{}, -1}};
    for (const Case& c : Cases) {
        Write(c.Numbers);
        g_nMenus = 0;
        g_MenuItems.clear();
        m_pControl->SendMessageW(WM_CHAT_PHRASE, 0, 0);
        if (c.nEntries < 0) {
            EXPECT_EQ(0, g_nMenus);
            continue;
        }
        ASSERT_EQ((size_t)c.nEntries, g_MenuItems.size());
        for (int i = 0; i < c.nEntries; i++) EXPECT_EQ(std::to_wstring(IDM_CHAT_PHRASE_BASE + 1 + i), g_MenuItems[i]);
    }

    Write({1, 2});
    g_uChoose = IDM_CHAT_PHRASE_BASE + 2;
    m_pControl->SendMessageW(WM_CHAT_PHRASE, 0, 0);
    DrainMessages();
    EXPECT_EQ(std::vector<std::wstring>{L"chat 0 短语2 0000ff"}, TakeLog());
    ::DeleteFileW(strFile.c_str());

    // The demo files the build writes beside the games read as fifteen phrases.
    for (const wchar_t* pszGame : {L"TileClient", L"BullClient", L"Baccarat"}) {
        const std::wstring strDemo = BinDir() + pszGame + L"\\ChatPhrase.ini";
        EXPECT_EQ(std::wstring(L"大家好，很高兴见到各位！"), (LPCWSTR)CChatControl::ReadPhrase(strDemo.c_str(), 1))
            << pszGame;
        EXPECT_NE(std::wstring(L""), (LPCWSTR)CChatControl::ReadPhrase(strDemo.c_str(), CHAT_PHRASE_MAX)) << pszGame;
    }
}

// The fade: the hover timer notices the cursor, the fade timer steps the
// alpha by 80 up to 255 and down to 0; switching fading off shows it fully.
TEST_F(ChatControl, FadesInAndOut) {
    EXPECT_EQ(0, m_pControl->GetAlpha());
    auto Tick = [&](UINT_PTR nTimer) { m_pControl->SendMessageW(WM_TIMER, nTimer, 0); };
    std::vector<int> Seen;
    g_bInside = true;
    Tick(IDT_CHAT_HOVER);
    for (int i = 0; i < 5; i++) {
        Tick(IDT_CHAT_FADE);
        Seen.push_back(m_pControl->GetAlpha());
    }
    EXPECT_EQ(255, m_pControl->GetTabSkin().GetAlpha()) << "the tab skin takes the alpha";
    g_bInside = false;
    Tick(IDT_CHAT_HOVER);
    for (int i = 0; i < 5; i++) {
        Tick(IDT_CHAT_FADE);
        Seen.push_back(m_pControl->GetAlpha());
    }
    EXPECT_EQ((std::vector<int>{80, 160, 240, 255, 255, 175, 95, 15, 0, 0}), Seen);

    EXPECT_EQ(0, m_pControl->GetTabSkin().GetAlpha());
    m_pChat->EnableAlphaFade(false);
    EXPECT_EQ(255, m_pControl->GetAlpha());
    EXPECT_EQ(255, m_pControl->GetTabSkin().GetAlpha());
    g_bInside = false;
    Tick(IDT_CHAT_HOVER);
    EXPECT_EQ(255, m_pControl->GetAlpha()) << "no fade once it is off";
}

// The expression button opens the picker at its full grid size with its
// lower right corner at the button's upper right corner, kept from running
// off the screen's left and top edges.
TEST_F(ChatControl, ExpressionPickerAboveTheButtonOnTheScreen) {
    CSize Grid;
    CExpression().GetFixSize(Grid);
    EXPECT_EQ(CSize(300, 300), Grid);
    struct Case {
        POINT ptView;    // the view on the screen
        POINT ptPanel;   // the panel in the view
        bool bLeftEdge, bTopEdge;
    } const Cases[] = {
        {{400, 300}, {150, 200}, false, false},
        {{20, 20}, {5, 475}, true, false},
        {{500, 0}, {5, 5}, false, true},
        {{0, 0}, {5, 5}, true, true},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.ptView.x << "," << c.ptView.y << " " << c.ptPanel.x << "," << c.ptPanel.y);
        m_View.SetWindowPos(nullptr, c.ptView.x, c.ptView.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pChat->SetControlPos(c.ptPanel.x, c.ptPanel.y);
        // read at once: the desktop's window manager may take the focus,
        // and the picker closes when it loses it
        m_pControl->SendMessageW(WM_COMMAND, MAKEWPARAM(IDC_CHAT_EXPRESSION, BN_CLICKED), 0);
        HWND hPicker = FindExpressionPicker(m_View.GetSafeHwnd());
        ASSERT_NE(nullptr, hPicker);
        EXPECT_TRUE(::IsWindowVisible(hPicker));
        CRect rcButton, rcPicker;
        ::GetWindowRect(m_pControl->GetItem(IDC_CHAT_EXPRESSION)->GetSafeHwnd(), &rcButton);
        ::GetWindowRect(hPicker, &rcPicker);
        EXPECT_EQ(Grid, rcPicker.Size());
        EXPECT_EQ(c.bLeftEdge, rcButton.right < Grid.cx);
        EXPECT_EQ(c.bTopEdge, rcButton.top < Grid.cy);
        EXPECT_EQ(c.bLeftEdge ? 0 : rcButton.right, c.bLeftEdge ? rcPicker.left : rcPicker.right);
        EXPECT_EQ(c.bTopEdge ? 0 : rcButton.top, c.bTopEdge ? rcPicker.top : rcPicker.bottom);
    }
}

// A screenshot of the panel with a few lines and players.
TEST_F(ChatControl, Screenshot) {
    User a(31, L"东风", 1, USER_PLAYING), b(32, L"南风", 2, USER_READY);
    for (User* p : {&a, &b}) {
        m_pChat->InsertUserItem(&p->d);
        m_pChat->InsertChatObject(&p->d);
    }
    m_pChat->EnableAlphaFade(false);
    g_pProxy->InsertSystemString(L"欢迎来到游戏桌！", 0);
    g_pProxy->InsertUserChat(L"东风", L"大家好，很高兴见到各位！", RGB(0, 0, 255), 0, false, false);
    Type(L"你好");
    m_pControl->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(300);
    EXPECT_NE(L"", SaveWindowShot(m_pControl->GetSafeHwnd(), L"tablecore_chat_control"));

    // The typed text (white) lies whole inside the input, clear of its
    // bottom margin, not cut at the input's lower edge.
    Capture Input(m_pControl->GetDlgItem(IDC_CHAT_INPUT)->GetSafeHwnd());
    auto WhiteRows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = 0; x < Input.Width() - 20; x++)
                if (Input.At(x, y) == RGB(255, 255, 255)) n++;
        return n;
    };
    EXPECT_GT(WhiteRows(2, Input.Height() - 2), 20);
    EXPECT_EQ(0, WhiteRows(Input.Height() - 2, Input.Height()));
}

namespace {

const COLORREF TABLE_COLOUR = RGB(24, 110, 64);

// A game's view whose table is one colour, with the chat control on it and
// hooked for buffered painting as the games do it.
class CTableView : public CGameFrameView {
public:
    CTableView() : CGameFrameView(true, 24) {}
    void ResetGameView() override {}
    void RectifyGameView(int, int) override {}
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override {
        pDC->FillSolidRect(0, 0, nWidth, nHeight, TABLE_COLOUR);
    }
};

// Pixels of the capture inside rc (capture coordinates) that differ from cr,
// and the first of them.
int Differing(const Capture& Pixels, const CRect& rc, COLORREF cr, CPoint& ptFirst) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (Pixels.At(x, y) != cr && n++ == 0) ptFirst = CPoint(x, y);
    return n;
}

}  // namespace

// The table shows through the parts of the panel its pictures leave open:
// the strip of the four small buttons (between them and in their pictures'
// transparent pixels) and the column of the chat text's scroll bar once the
// panel has faded out; with the background frozen too.
TEST(ChatControlOnGameView, TheTableShowsThroughTheOpenParts) {
    TestApp();
    for (const bool bFreeze : {false, true}) {
        SCOPED_TRACE(bFreeze ? "frozen background" : "live background");
        CWnd Frame;
        LPCWSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                               (HBRUSH)::GetStockObject(GRAY_BRUSH));
        ASSERT_TRUE(Frame.CreateEx(0, pszClass, L"ChatControlOnGameView", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   320, 720, nullptr, nullptr));
        CTableView View;
        ASSERT_TRUE(View.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                CRect(0, 0, 300, 700), &Frame, 10));
        auto* pChat = static_cast<IChatControl*>(CreateChatControl(IID_IChatControl, VER_IChatControl));
        ASSERT_NE(nullptr, pChat);
        ASSERT_TRUE(pChat->CreateControl(&View, 5, 475, 230, 211, nullptr));
        CPaintHooker::Hook(View.GetSafeHwnd());
        if (bFreeze) pChat->SetBkRefresh(true);
        CChatControl* pControl = static_cast<CChatControl*>(pChat);
        View.UpdateGameView(nullptr);
        Pump(bFreeze ? 2600 : 600);
        // The cursor comes in and leaves again: the tab skin and the scroll
        // bar fade out.
        CChatControl::SetCursorTest(TestCursor);
        for (const bool bInside : {true, false}) {
            g_bInside = bInside;
            pControl->SendMessageW(WM_TIMER, IDT_CHAT_HOVER, 0);
            for (int i = 0; i < 4; i++) pControl->SendMessageW(WM_TIMER, IDT_CHAT_FADE, 0);
        }
        Pump(300);
        ASSERT_EQ(0, pControl->GetTabSkin().GetAlpha()) << "faded out";

        HWND hPanel = pControl->GetSafeHwnd();
        Capture Panel(hPanel);
        auto ItemRect = [&](HWND hItem) {
            CRect rc;
            ::GetWindowRect(hItem, &rc);
            ::MapWindowPoints(nullptr, hPanel, reinterpret_cast<POINT*>(&rc), 2);
            return rc;
        };
        // The strip: the button row across the panel, left of the first
        // button, between the buttons and right of the last.
        const CRect rcColor = ItemRect(::GetDlgItem(hPanel, IDC_CHAT_COLOR));
        const CRect rcBugle = ItemRect(::GetDlgItem(hPanel, IDC_CHAT_BUGLE));
        ASSERT_FALSE(rcColor.IsRectEmpty());
        CPoint pt;
        const CRect Gaps[] = {
            CRect(0, rcColor.top, rcColor.left, rcColor.bottom),
            CRect(rcBugle.right, rcColor.top, Panel.Width(), rcColor.bottom),
            CRect(rcColor.right, rcColor.top, ItemRect(::GetDlgItem(hPanel, IDC_CHAT_EXPRESSION)).left, rcColor.bottom),
        };
        for (const CRect& rc : Gaps) {
            ASSERT_FALSE(rc.IsRectEmpty());
            EXPECT_EQ(0, Differing(Panel, rc, TABLE_COLOUR, pt))
                << "strip " << rc.left << "," << rc.top << ": " << ColorText(Panel.At(pt.x, pt.y)) << " at " << pt.x
                << "," << pt.y;
        }
        // Inside each button: where its picture (the first of its three
        // faces) is transparent.
        const struct {
            UINT nID;
            const wchar_t* pszImage;
        } Buttons[] = {{IDC_CHAT_COLOR, L"BT_COLOR"},
                       {IDC_CHAT_EXPRESSION, L"BT_EXPRESS"},
                       {IDC_CHAT_CLEAR, L"BT_CLEAR"},
                       {IDC_CHAT_BUGLE, L"BT_BUGLE"}};
        for (const auto& Button : Buttons) {
            CPngImage Image;
            ASSERT_TRUE(Image.LoadImageW(GetTableCoreInstance(), Button.pszImage)) << Button.nID;
            const CRect rc = ItemRect(::GetDlgItem(hPanel, Button.nID));
            ASSERT_EQ(Image.GetWidth() / 3, rc.Width());
            int nOpen = 0, nWrong = 0;
            for (int y = 0; y < rc.Height(); y++)
                for (int x = 0; x < rc.Width(); x++) {
                    const BYTE* p = static_cast<const BYTE*>(Image->GetPixelAddress(x, y));
                    if (p[3] != 0) continue;
                    nOpen++;
                    if (Panel.At(rc.left + x, rc.top + y) != TABLE_COLOUR && nWrong++ == 0) pt = CPoint(x, y);
                }
            EXPECT_GT(nOpen, 0) << Button.nID;
            EXPECT_EQ(0, nWrong) << Button.nID << ": " << ColorText(Panel.At(rc.left + pt.x, rc.top + pt.y)) << " at "
                                 << pt.x << "," << pt.y;
        }
        // The scroll bar of the chat text, faded out with the tab skin.
        HWND hBar = ::GetWindow(pControl->GetChatText().GetSafeHwnd(), GW_CHILD);
        ASSERT_NE(nullptr, hBar);
        ASSERT_TRUE(::IsWindowVisible(hBar));
        const CRect rcBar = ItemRect(hBar);
        ASSERT_GT(rcBar.Height(), 20);
        EXPECT_EQ(0, Differing(Panel, rcBar, TABLE_COLOUR, pt))
            << "scroll column: " << ColorText(Panel.At(pt.x, pt.y)) << " at " << pt.x << "," << pt.y;
        if (!bFreeze) SaveWindowShot(Frame.GetSafeHwnd(), L"tablecore_chat_on_game_view");

        pChat->Release();
        View.DestroyWindow();
        Frame.DestroyWindow();
    }
}
