// CGameFrameControl: the side panel in a test window with a recording kernel
// and a recording shop: the user card and the list rows, chat sending and its
// pace, the user menu's entries and commands by rights (menus answered
// through the popup hook), the shop host's calls, the phrases, the match
// room's hidden input row, and a screenshot of the panel with users and chat.
#include "GameFrameControl.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "GlobalOption.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/HintMsgBox.h"
#include "controls/WebBrowser.h"
#include "support/FakeControl.h"
#include "support/TestSupport.h"
#include "UserListKernel.h"
#include "TableCoreExport.h"
#include "res/resource.h"

using namespace zqtest;

namespace {

// Both the frame window and the panel get this size, and the expected rectangles in the layout
// test are worked out from it, so changing it moves every position checked there.
const int PANEL_CX = 240, PANEL_CY = 698;

// The kernel's sends recorded.
class CPanelKernel : public ListTestKernel {
public:
    // Handed out by IsLookonMode: true makes the own user a watcher, which changes whom the user
    // menu lets him kick.
    bool m_bLookon = false;
    // Pointers to users the tests hold as locals; the kernel does not own them. A test that loops
    // over cases clears the list before that pass's users go out of scope.
    std::vector<tagUserData*> m_Users;
    // Null until a test points it at its own table data, which the advertisement test does before
    // it hands the kernel over again.
    tagTableInfo* m_pInfo = nullptr;

    tagTableInfo* GetTableInfo() override { return m_pInfo; }

    bool IsLookonMode() override { return m_bLookon; }
    bool AllowUserLookon(DWORD dwUserID, bool bAllow) override {
        Record(L"AllowUserLookon %lu %d", dwUserID, bAllow ? 1 : 0);
        return true;
    }
    // The first four bytes of the body are recorded as one number, so a kick of user 2 reads
    // "SendSocketData 101 110 4 2". A missing body or one shorter than four bytes records 0 rather
    // than reading past its end.
    bool SendSocketData(WORD wMain, WORD wSub, const void* pData, WORD wSize) override {
        DWORD dwValue = 0;
        if (pData != nullptr && wSize >= 4) memcpy(&dwValue, pData, 4);
        Record(L"SendSocketData %u %u %u %lu", wMain, wSub, wSize, dwValue);
        return true;
    }
    bool SendSocketData(WORD wMain, WORD wSub) override {
        Record(L"SendSocketData %u %u", wMain, wSub);
        return true;
    }
    // The colour is written as the six hex digits of the COLORREF, blue first: 0xFF0000 is blue,
    // not red.
    bool SendChatMessage(DWORD dwTarget, const wchar_t* pszChat, COLORREF crColor) override {
        Record(L"SendChatMessage %lu %s %06X", dwTarget, pszChat, crColor);
        return true;
    }
    tagUserData* SearchUserItem(DWORD dwUserID) override {
        for (tagUserData* p : m_Users)
            if (p->dwUserID == dwUserID) return p;
        return nullptr;
    }
    // The index is the position in m_Users, so the order of seating counts; an index past the end
    // gives null.
    tagUserData* EnumUserItem(WORD wIndex) override { return wIndex < m_Users.size() ? m_Users[wIndex] : nullptr; }
};

// The shop component's calls recorded.
class CRecordingShop : public IShopManager, public IShopEventSink {
public:
    // Deletes nothing: the shop is a member of the fixture and serves each panel a test makes,
    // also when the test destroys one and makes another.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    // The class has two interface bases, so the cast must pick the event sink's part before the
    // pointer turns into void*; a plain this could give the caller the wrong table of functions.
    // Other interfaces get null and leave no line in the log.
    void* QueryInterface(const IID& Guid, DWORD) override {
        if (IsEqualGUID(Guid, IID_IShopEventSink)) {
            Record(L"Shop QueryInterface IShopEventSink");
            return static_cast<IShopEventSink*>(this);
        }
        return nullptr;
    }
    // The layout test relies on this 40: the shop area ends 40 pixels below its top, and the chat
    // output starts 7 pixels further down.
    int GetShopHeight() override { return 40; }
    const void* GetPropertyRecord(WORD) override { return nullptr; }
    const void* GetPresentRecord(WORD) override { return nullptr; }
    // Asks the given object for the interaction and keeps it, so that a test can call the panel
    // the way a shop would. The line records 1 if the panel answered the query and 0 if it did
    // not.
    bool SetShopInteraction(IZQUnknown* p) override {
        m_pInteraction = static_cast<IShopInteraction*>(p->QueryInterface(IID_IShopInteraction, VER_IShopInteraction));
        Record(L"Shop SetShopInteraction %d", m_pInteraction != nullptr ? 1 : 0);
        return true;
    }
    bool SetMessageProxy(IZQUnknown*) override { return true; }
    void SetClientKind(BYTE cbKind) override { Record(L"Shop SetClientKind %u", cbKind); }
    void SetHostWindow(CWnd* pWnd) override { Record(L"Shop SetHostWindow %d", pWnd != nullptr ? 1 : 0); }
    // Kept as left, top, right and bottom, not as a size. It writes no log line, so layout moves
    // do not disturb the expected order of calls.
    void MoveShopWindow(int x, int y, int cx, int cy) override { m_rcShop = CRect(x, y, x + cx, y + cy); }
    void ShowBugle() override { Record(L"Shop ShowBugle"); }
    void Reserved() override {}
    void SetPresentTarget(tagUserData*) override {}
    bool OpenPresentMenu(DWORD, CVideoServiceControl*) override { return false; }
    // The line shows that a message got through the panel; one turned away for its size, such as
    // 104 with 7 bytes, leaves none.
    bool OnPropertyMessage(WORD wSub, const void*, WORD wSize) override {
        Record(L"Shop OnPropertyMessage %u %u", wSub, wSize);
        return true;
    }
    bool OnPresentMessage(WORD wSub, const void*, WORD wSize) override {
        Record(L"Shop OnPresentMessage %u %u", wSub, wSize);
        return true;
    }
    bool OnShopMessage(WORD, const void*, WORD) override { return true; }

    IShopInteraction* m_pInteraction = nullptr;
    CRect m_rcShop;
};

// The panel with the recording shop (or none) and a chat clock set by hand.
class CTestPanel : public CGameFrameControl {
public:
    explicit CTestPanel(IGameFrameControlSite* pSite) : CGameFrameControl(pSite) {}
    CRecordingShop* m_pShop = nullptr;
    // The panel's time in seconds, moved on by the tests. With it a gap of two or three seconds is
    // exact and needs no waiting.
    DWORD m_dwNow = 1000;

protected:
    // Null here stands for a shop that could not be loaded. Make sets m_pShop before
    // CreateControl, since the panel asks for the shop while it is being set up.
    IShopManager* LoadShopManager() override { return m_pShop; }
    // Records the call and frees nothing, as the fixture owns the shop. A panel that got no shop
    // is expected not to call it.
    void FreeShopManager() override { Record(L"Shop freed"); }
    DWORD GetChatSeconds() override { return m_dwNow; }
};

class CTestFrameSite : public IGameFrameControlSite {
public:
    void SetMenuID(UINT uFirst, UINT uLast) override { Record(L"SetMenuID %u %u", uFirst, uLast); }
};

// Takes the place of the notice box, so no test waits for a click. The line has the caption first
// and then the text, the other way round from the parameters.
int AnswerOk(const wchar_t* pszText, UINT, UINT, const wchar_t* pszCaption) {
    Record(L"Box %s %s", pszCaption, pszText);
    return IDOK;
}

// The items of the last menu and the command a test chose in it.
struct MenuItem {
    UINT uID;
    std::wstring strText;
    bool bGrayed;
};
// A copy of the texts and states, so the tests can look at a menu after it has been closed; each
// new menu replaces the last.
std::vector<MenuItem> g_MenuItems;
// The command the hook posts for the next menu; 0 closes the menu without a choice.
UINT g_uMenuChoice = 0;

// Runs in place of the popup menu: it copies the entries, then posts the chosen command to the
// owner window, as a real menu would. As the command is posted and not sent, the caller must drain
// the messages before it checks the effect.
BOOL CALLBACK RecordMenu(HMENU hMenu, UINT, int, int, HWND hWndOwner, LPCRECT) {
    g_MenuItems.clear();
    for (int i = 0; i < GetMenuItemCount(hMenu); i++) {
        wchar_t szText[256] = L"";
        MENUITEMINFOW Info = {sizeof(Info)};
        Info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP;
        Info.dwTypeData = szText;
        Info.cch = 255;
        // TRUE looks the entry up by position, as separators have no id to find them by. The
        // length of 255 leaves room for the terminator in the buffer of 256.
        GetMenuItemInfoW(hMenu, i, TRUE, &Info);
        bool bSeparator = (Info.fType & MFT_SEPARATOR) != 0;
        if (bSeparator) wcscpy(szText, L"-");
        // An entry drawn as a picture has no text to compare, so it gets a fixed one; the expected
        // lists name the card by it.
        if ((Info.fType & MFT_BITMAP) != 0 || Info.hbmpItem != nullptr) wcscpy(szText, L"名片");
        // A separator counts as not grayed whatever its state says, so it shows up as a plain "-"
        // in the lists.
        g_MenuItems.push_back({Info.wID, szText, !bSeparator && (Info.fState & MFS_GRAYED) != 0});
    }
    if (g_uMenuChoice != 0) PostMessageW(hWndOwner, WM_COMMAND, g_uMenuChoice, 0);
    return TRUE;
}

// Grayed entries come out in parentheses, so one list of strings checks text, order and state
// together: "(名片)" is a disabled card entry.
std::vector<std::wstring> MenuTexts() {
    std::vector<std::wstring> Texts;
    for (const MenuItem& Item : g_MenuItems) Texts.push_back(Item.bGrayed ? L"(" + Item.strText + L")" : Item.strText);
    return Texts;
}

// The values are chosen to be told apart. lScore is 300 for everybody while lHiddenScore is 300
// plus the id, so a menu showing 302 for user 2 must have read the hidden one. Six wins, three
// losses and one flight give 10 games, 60.00% won and 10.00% fled.
tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, WORD wChair, BYTE cbStatus) {
    tagUserData User = {};
    User.dwUserID = dwUserID;
    User.dwGameID = dwUserID + 1000;
    wcsncpy(User.szNickName, pszName, 31);
    wcsncpy(User.szDisplayName, pszName, 31);
    User.wTableID = 3;
    User.wChairID = wChair;
    User.cbUserStatus = cbStatus;
    User.cbFaceID = (BYTE)(dwUserID % 10);
    User.lGold = 12000 + dwUserID;
    User.lScore = 300;
    User.lHiddenScore = 300 + dwUserID;
    User.dwCharm = 8;
    User.dwMedal = 3;
    User.dwWinCount = 6;
    User.dwLostCount = 3;
    User.dwFleeCount = 1;
    User.dwExperience = 900;
    User.wMatchQueue = 0xFFFF;
    return User;
}

class GameFrameControlTest : public ::testing::Test {
protected:
    void SetUp() override { Make(true, 0); }
    void TearDown() override { Destroy(); }

    // Builds a panel from nothing. The log is emptied first, so it then holds just what this
    // panel's creation caused. Genre, program folder, answer hook, shop and kernel are all in
    // place before CreateControl, because the set-up already depends on them: a match room hides
    // its input row then, and a missing shop raises its notice.
    void Make(bool bShop, WORD wGenre) {
        TakeLog();
        g_GlobalOption.m_wGameGenre = wGenre;
        g_GlobalOption.m_crChatColor = 0;
        wchar_t szDll[MAX_PATH] = L"";
        GetModuleFileNameW(GetTableCoreInstance(), szDll, MAX_PATH);
        wchar_t* pszSlash = wcsrchr(szDll, L'\\');
        // Cuts the path after its last backslash and keeps that backslash: "C:\x\core.dll" becomes
        // "C:\x\", ready for a file name to be added.
        if (pszSlash != nullptr) pszSlash[1] = 0;
        wcscpy(g_GlobalOption.m_szProgramFolder, szDll);
        SetInformationAnswerHook(AnswerOk);
        LPCTSTR pszClass = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH));
        ASSERT_TRUE(m_Frame.CreateEx(0, pszClass, L"GameFrameControlTest", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(0, 0, PANEL_CX, PANEL_CY), nullptr, 0));
        m_pPanel = new CTestPanel(&m_Site);
        m_pPanel->m_pShop = bShop ? &m_Shop : nullptr;
        m_pPanel->SetClientKernel(&m_Kernel);
        ASSERT_TRUE(m_pPanel->CreateControl(&m_Frame));
        m_pPanel->SetWindowPos(nullptr, 0, 0, PANEL_CX, PANEL_CY, SWP_NOZORDER | SWP_SHOWWINDOW);
        DrainMessages();
    }
    // May run when there is nothing left to destroy, since TearDown calls it after tests that
    // released the panel themselves. The panel goes before its parent window, and the hooks and
    // the genre are put back because they are shared by all tests in the process.
    void Destroy() {
        AfxSetTrackPopupMenuHook(nullptr);
        g_uMenuChoice = 0;
        if (m_pPanel != nullptr) m_pPanel->Release();
        m_pPanel = nullptr;
        if (m_Frame.GetSafeHwnd() != nullptr) m_Frame.DestroyWindow();
        SetInformationAnswerHook(nullptr);
        g_GlobalOption.m_wGameGenre = 0;
    }
    void Seat(tagUserData* pUser) {
        // What the kernel sink does for a user who enters.
        m_Kernel.m_Users.push_back(pUser);
        // Only the first user seated becomes the displayed one; later ones leave the card as it
        // is.
        if (m_pPanel->GetDisplayedUser() == nullptr) m_pPanel->SetDisplayedUser(pUser);
        m_pPanel->InsertUserItem(pUser);
        m_pPanel->InsertTargetEntry(pUser);
    }
    void Type(const wchar_t* pszText) { m_pPanel->GetChatInput().SetWindowTextW(pszText); }
    CString Input() {
        CString s;
        m_pPanel->GetChatInput().GetWindowTextW(s);
        return s;
    }
    // The user menu of a user, choosing uChoice (0: none).
    void OpenUserMenu(tagUserData* pUser, UINT uChoice) {
        g_uMenuChoice = uChoice;
        AfxSetTrackPopupMenuHook(RecordMenu);
        // Sent, so the hook has recorded the menu when this returns; the drain after it lets the
        // posted command run. The choice is then set back to 0, so a later menu is not answered
        // with an old command.
        m_pPanel->SendMessage(WM_SHOW_USER_MENU, pUser->dwUserID, pUser->dwUserID);
        DrainMessages();
        g_uMenuChoice = 0;
    }
    // Sends the panel the notification its list would send on a click, with the list's window and
    // id filled in so that the message map finds the handler. The mouse is not needed.
    void ClickRow(int nRow, UINT uCode) {
        NMITEMACTIVATE Notify = {};
        Notify.hdr.hwndFrom = m_pPanel->GetUserList().GetSafeHwnd();
        Notify.hdr.idFrom = IDC_USER_LIST;
        Notify.hdr.code = uCode;
        Notify.iItem = nRow;
        m_pPanel->SendMessage(WM_NOTIFY, IDC_USER_LIST, (LPARAM)&Notify);
        DrainMessages();
    }
    // Looks for the user's pointer in the rows' item data, so the tests do not depend on how the
    // list sorts its rows; -1 if the user has no row.
    int FindRow(tagUserData* pUser) {
        CUserListView& List = m_pPanel->GetUserList();
        for (int i = 0; i < List.GetItemCount(); i++)
            if (List.GetItemData(i) == (DWORD_PTR)pUser) return i;
        return -1;
    }

    CWnd m_Frame;
    CTestFrameSite m_Site;
    CPanelKernel m_Kernel;
    CRecordingShop m_Shop;
    // Ended by Release and not by delete. A test that releases it must set it to null, or Destroy
    // would release it a second time.
    CTestPanel* m_pPanel = nullptr;
};

TEST_F(GameFrameControlTest, ConstructionAndInitialisationCallTheFrameAndTheShopInOrder) {
    Destroy();
    // The second Make empties the log, so neither the calls of the panel from SetUp nor its "Shop
    // freed" show up in the list below.
    Make(true, 0);
    std::vector<std::wstring> Expected = {L"SetMenuID 1124 1161", L"Shop SetHostWindow 1",
                                          L"Shop SetShopInteraction 1", L"Shop QueryInterface IShopEventSink",
                                          L"Shop SetClientKind 1"};
    EXPECT_EQ(Expected, TakeLog());
    // The shop area between the user list and the chat output, as wide as the panel less 12.
    int b = (3 * PANEL_CY - 435) / 7 + 121;
    // With a panel height of 698, b is (2094 - 435) / 7 + 121 = 237 + 121 = 358, so the shop
    // stands at 5, 358 to 233, 398.
    EXPECT_EQ(CRect(5, b, PANEL_CX - 7, b + 40), m_Shop.m_rcShop);
    // The chat output and its bar right beside it, 227 pixels together.
    CRect rcChat, rcBar;
    m_pPanel->GetChatOutput().GetWindowRect(&rcChat);
    m_pPanel->ScreenToClient(&rcChat);
    m_pPanel->GetChatOutput().GetSkinScrollBar().GetWindowRect(&rcBar);
    m_pPanel->ScreenToClient(&rcBar);
    // With a bar of no width the two checks below would say nothing about the two standing side by
    // side.
    ASSERT_GT(rcBar.Width(), 0);
    EXPECT_EQ(CRect(7, b + 47, 234 - rcBar.Width(), b + 47 + 211), rcChat);
    EXPECT_EQ(CRect(234 - rcBar.Width(), b + 47, 234, b + 47 + 211), rcBar);
}

TEST_F(GameFrameControlTest, WithoutTheShopABoxSaysSoAndShopCallsAreSkipped) {
    Destroy();
    Make(false, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"SetMenuID 1124 1161", L"Box 温馨提示 创建商城组件失败"}), TakeLog());
    tagUserData Me = MakeUser(1, L"自己", 0, USER_SEATED);
    m_Kernel.m_pMe = &Me;
    // The message counts as handled even though there is no shop to pass it to.
    EXPECT_TRUE(m_pPanel->OnEventPresent(1, "x", 1));
    m_pPanel->SendMessage(WM_COMMAND, IDC_BT_BUGLE, 0);
    // Released here and not left to TearDown, so the check of the log also covers the end of a
    // panel without a shop.
    m_pPanel->Release();
    m_pPanel = nullptr;
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    // Me ends with the test body while the panel and the kernel go on until TearDown, so the
    // kernel must stop handing it out first.
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, TheShopSeesTheKernelThroughTheInteraction) {
    tagUserData Me = MakeUser(1, L"自己", 0, USER_SEATED), Other = MakeUser(2, L"对家", 1, USER_SEATED);
    m_Kernel.m_pMe = &Me;
    m_Kernel.m_Users = {&Me, &Other};
    // Set after the panel was made; the check below therefore shows that the genre is read at the
    // time of the call and not kept from the creation.
    g_GlobalOption.m_wGameGenre = GAME_GENRE_GOLD;
    IShopInteraction* pShop = m_Shop.m_pInteraction;
    ASSERT_NE(nullptr, pShop);
    EXPECT_EQ(pShop, m_pPanel->QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    EXPECT_EQ(1, pShop->GetClientKind());
    EXPECT_EQ(GAME_GENRE_GOLD, pShop->GetGameGenre());
    EXPECT_EQ(&Me, pShop->GetMeUserInfo());
    EXPECT_EQ(&Other, pShop->EnumUserItem(1));
    EXPECT_EQ(&Other, pShop->SearchUserItem(DWORD(2)));
    DWORD dwValue = 77;
    TakeLog();
    EXPECT_TRUE(pShop->SendData(103, 5));
    EXPECT_TRUE(pShop->SendData(103, 6, &dwValue, 4));
    // Property 104 needs 8 bytes; present messages go on as they are.
    BYTE cbBody[8] = {};
    // One byte short: the panel answers false and does not pass it on, so the expected log has 104
    // just once, with 8 bytes.
    EXPECT_FALSE(m_pPanel->OnEventProperty(104, cbBody, 7));
    EXPECT_TRUE(m_pPanel->OnEventProperty(104, cbBody, 8));
    EXPECT_TRUE(m_pPanel->OnEventProperty(101, cbBody, 3));
    EXPECT_TRUE(m_pPanel->OnEventPresent(2, cbBody, 5));
    m_pPanel->SendMessage(WM_COMMAND, IDC_BT_BUGLE, 0);
    std::vector<std::wstring> Expected = {L"SendSocketData 103 5", L"SendSocketData 103 6 4 77",
                                          L"Shop OnPropertyMessage 104 8", L"Shop OnPropertyMessage 101 3",
                                          L"Shop OnPresentMessage 2 5", L"Shop ShowBugle"};
    EXPECT_EQ(Expected, TakeLog());
    // The shop is global module 3 while the panel lives.
    CGlobalModule* pModules = CGlobalModule::GetGlobalModule();
    EXPECT_NE(nullptr, pModules->QueryGlobalModule(GLOBAL_MODULE_SHOP, IID_IShopEventSink, VER_IShopEventSink));
    // The module query can reach the shop's QueryInterface, which writes a line; it is dropped
    // here so that the release stands alone in the log.
    TakeLog();
    m_pPanel->Release();
    m_pPanel = nullptr;
    EXPECT_EQ(std::vector<std::wstring>{L"Shop freed"}, TakeLog());
    // The recording shop itself still exists at this point, so an entry left behind would still
    // answer; null shows that the panel took its registration back.
    EXPECT_EQ(nullptr, pModules->QueryGlobalModule(GLOBAL_MODULE_SHOP, IID_IShopEventSink, VER_IShopEventSink));
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, UserListRowsAndTheDisplayedUser) {
    tagUserData Me = MakeUser(1, L"自己", 0, USER_SEATED), A = MakeUser(2, L"南风", 1, USER_READY),
                B = MakeUser(3, L"西北", 2, USER_PLAYING);
    m_Kernel.m_pMe = &Me;
    Seat(&Me);
    Seat(&A);
    Seat(&B);
    EXPECT_EQ(3, m_pPanel->GetUserList().GetItemCount());
    // The first user to enter is displayed; a click shows another.
    EXPECT_EQ(&Me, m_pPanel->GetDisplayedUser());
    ClickRow(FindRow(&B), NM_CLICK);
    EXPECT_EQ(&B, m_pPanel->GetDisplayedUser());
    // The target box: everybody, then the others by nick name with their ids.
    CSkinComboBox& Target = m_pPanel->GetChatTarget();
    // Three users were seated, but the own user gets no entry: the count is the entry for
    // everybody plus the two others.
    ASSERT_EQ(3, Target.GetCount());
    CString strEntry;
    Target.GetLBText(0, strEntry);
    EXPECT_EQ(CString(L"公共"), strEntry);
    EXPECT_EQ(2u, Target.GetItemData(1));
    EXPECT_EQ(3u, Target.GetItemData(2));
    // Leaving takes the row, the entry and the card.
    m_pPanel->DeleteUserItem(&B);
    EXPECT_EQ(2, m_pPanel->GetUserList().GetItemCount());
    EXPECT_EQ(2, Target.GetCount());
    // The displayed user was the one who left; the card becomes empty instead of moving on to
    // another user.
    EXPECT_EQ(nullptr, m_pPanel->GetDisplayedUser());
    m_pPanel->ResetGameFrameControl();
    EXPECT_EQ(0, m_pPanel->GetUserList().GetItemCount());
    // The entry for everybody outlives the reset.
    EXPECT_EQ(1, Target.GetCount());
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, ChatGoesToTheKernelAtMostOnceInTwoSecondsUnlessMaster) {
    struct Case {
        BYTE cbMaster;
        DWORD dwGap;
        // Traced for the first pass: the clock goes from 1000 to 1100 and the first line is sent.
        // A second one at 1101 or 1102 is refused, one at 1103 is sent; a master gets through at
        // 1101 already.
        bool bSecondSent;
    } const Cases[] = {{0, 1, false}, {0, 2, false}, {0, 3, true}, {1, 1, true}};
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << "master " << (int)c.cbMaster << " gap " << c.dwGap);
        tagUserData Me = MakeUser(1, L"自己", 0, USER_SEATED), A = MakeUser(2, L"南风", 1, USER_READY);
        Me.cbMasterOrder = c.cbMaster;
        m_Kernel.m_pMe = &Me;
        Seat(&Me);
        Seat(&A);
        m_pPanel->GetChatTarget().SetCurSel(1);
        g_GlobalOption.m_crChatColor = 0x800080;
        // Takes the clock well past the last send of the pass before, so the first line of this
        // pass is not held back.
        m_pPanel->m_dwNow += 100;
        TakeLog();
        Type(L"你好");
        m_pPanel->SendMessage(WM_COMMAND, IDC_BT_SEND, 0);
        EXPECT_EQ(CString(L""), Input());
        m_pPanel->m_dwNow += c.dwGap;
        Type(L"再来");
        m_pPanel->SendMessage(WM_COMMAND, IDC_BT_SEND, 0);
        std::vector<std::wstring> Expected = {L"SendChatMessage 2 你好 800080"};
        if (c.bSecondSent) Expected.push_back(L"SendChatMessage 2 再来 800080");
        EXPECT_EQ(Expected, TakeLog());
        // A refused text stays in the input so that the user can send it again; a sent one is
        // cleared.
        EXPECT_EQ(CString(c.bSecondSent ? L"" : L"再来"), Input());
        CString strOut;
        m_pPanel->GetChatOutput().GetWindowTextW(strOut);
        EXPECT_EQ(!c.bSecondSent, strOut.Find(L"你的聊天速度太快了，请休息一会") >= 0);
        // An empty input sends nothing.
        Type(L"");
        // Enough time has gone by, so the pace cannot be the reason that nothing is sent.
        m_pPanel->m_dwNow += 10;
        m_pPanel->SendMessage(WM_COMMAND, IDC_BT_SEND, 0);
        EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
        // Rows, card and target entries point to or name users that end with this pass, so they go
        // before the next one. The output is cleaned as well, or the notice of a refused line
        // would be found in the next pass.
        m_pPanel->ResetGameFrameControl();
        m_pPanel->GetChatOutput().CleanScreen();
        m_Kernel.m_Users.clear();
        m_Kernel.m_pMe = nullptr;
    }
}

TEST_F(GameFrameControlTest, AnExpressionIsAppendedToTheInputAndSent) {
    tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED);
    m_Kernel.m_pMe = &Me;
    TakeLog();
    Type(L"好");
    // The typed text and the expression go out as one message, to target 0, which is everybody, in
    // the colour 0 set by Make.
    m_pPanel->SendMessage(WM_HIT_EXPRESSION, 2, 2);
    std::wstring Expected = std::wstring(L"SendChatMessage 0 好") + CExpression::GetExpressItem(2)->m_szChatString + L" 000000";
    EXPECT_EQ(std::vector<std::wstring>{Expected}, TakeLog());
    // An index past the table changes nothing.
    m_pPanel->m_dwNow += 10;
    m_pPanel->SendMessage(WM_HIT_EXPRESSION, 121, 121);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, UserMenuEntriesByRights) {
    struct Case {
        const wchar_t* pszName;
        BYTE cbMeMaster, cbMeMember, cbUserMaster, cbUserMember;
        BYTE cbUserStatus;
        WORD wUserChair;
        bool bMeLookon;
        bool bUserIsMe;
        std::vector<std::wstring> Texts;
    };
    // From the counts in MakeUser: 6 + 3 + 1 = 10 games, 6 of 10 won, 1 of 10 fled.
    const std::wstring Stats = L"总局数：10  胜率：60.00%  逃跑率：10.00%";
    // Each case changes little from the first, where a member of order 2 may kick a seated player.
    // Playing, watching oneself, or facing a master grays the entry; a master who watches keeps
    // it. Allow and forbid appear for a watcher on the own chair 0, and the own user gets no chat
    // entry.
    const Case Cases[] = {
        {L"a member kicks a plain player who sits", 0, 2, 0, 0, USER_SEATED, 1, false, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"踢[ 乙 ]出游戏房间", L"-", Stats, L"积分：302"}},
        {L"not a playing user", 0, 2, 0, 0, USER_PLAYING, 1, false, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"(踢[ 乙 ]出游戏房间)", L"-", Stats, L"积分：302"}},
        {L"a watcher of the own seat", 0, 0, 0, 0, USER_LOOKON, 0, false, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"-", L"允许 [ 乙 ] 观看您游戏",
          L"禁止 [ 乙 ] 观看您游戏", L"(踢[ 乙 ]出游戏房间)", L"-", Stats, L"积分：302"}},
        {L"a watching member kicks nobody", 0, 2, 0, 0, USER_SEATED, 1, true, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"(踢[ 乙 ]出游戏房间)", L"-", Stats, L"积分：302"}},
        {L"a watching master still kicks", 1, 0, 0, 0, USER_SEATED, 1, true, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"踢[ 乙 ]出游戏房间", L"-", Stats, L"积分：302"}},
        {L"never another master", 2, 0, 1, 0, USER_SEATED, 1, false, false,
         {L"(名片)", L"-", L"拷贝用户名", L"与 [ 乙 ] 聊天", L"(踢[ 乙 ]出游戏房间)", L"-", Stats, L"积分：302"}},
        {L"the own user", 2, 2, 2, 2, USER_SEATED, 0, false, true,
         {L"(名片)", L"-", L"拷贝用户名", L"(踢[ 甲 ]出游戏房间)", L"-", Stats, L"积分：301"}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.pszName);
        tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED), User = MakeUser(2, L"乙", c.wUserChair, c.cbUserStatus);
        Me.cbMasterOrder = c.cbMeMaster;
        Me.cbMemberOrder = c.cbMeMember;
        User.cbMasterOrder = c.cbUserMaster;
        User.cbMemberOrder = c.cbUserMember;
        if (c.cbUserMaster > 0) User.dwMasterRight = 1;
        m_Kernel.m_pMe = &Me;
        m_Kernel.m_bLookon = c.bMeLookon;
        Seat(&Me);
        Seat(&User);
        OpenUserMenu(c.bUserIsMe ? &Me : &User, 0);
        EXPECT_EQ(c.Texts, MenuTexts());
        // The own user was seated first and so was displayed; opening the menu of the other has to
        // change the card to him.
        EXPECT_EQ(c.bUserIsMe ? &Me : &User, m_pPanel->GetDisplayedUser());
        m_pPanel->ResetGameFrameControl();
        m_Kernel.m_Users.clear();
        m_Kernel.m_pMe = nullptr;
        m_Kernel.m_bLookon = false;
    }
}

TEST_F(GameFrameControlTest, UserMenuCommands) {
    // The watcher sits on the own chair 0, which the allow and forbid commands need, while the
    // third user is playing and so must not be kicked.
    tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED), User = MakeUser(2, L"乙", 0, USER_LOOKON),
                Player = MakeUser(3, L"丙", 1, USER_PLAYING);
    Me.cbMemberOrder = 2;
    m_Kernel.m_pMe = &Me;
    Seat(&Me);
    Seat(&User);
    Seat(&Player);
    TakeLog();
    // Chat with the user, then the menu offers to cancel it.
    OpenUserMenu(&User, IDM_SET_CHAT);
    EXPECT_EQ(1, m_pPanel->GetChatTarget().GetCurSel());
    OpenUserMenu(&User, IDM_CANCEL_CHAT);
    // Entry 3 follows the card, the separator and the copy entry; its text changes once the user
    // is the chat target.
    EXPECT_EQ(L"取消与 [ 乙 ] 的聊天", g_MenuItems[3].strText);
    EXPECT_EQ(0, m_pPanel->GetChatTarget().GetCurSel());
    OpenUserMenu(&User, IDM_ALLOW_LOOKON);
    OpenUserMenu(&User, IDM_FORBID_LOOKON);
    OpenUserMenu(&User, IDM_KICK_USER);
    // The hook posts the command even though the entry is grayed for a playing user, so this tests
    // the check in the command itself: a notice and no message to the server.
    OpenUserMenu(&Player, IDM_KICK_USER);
    std::vector<std::wstring> Expected = {L"AllowUserLookon 2 1", L"AllowUserLookon 2 0",
                                          L"SendSocketData 101 110 4 2",
                                          L"Box 温馨提示 玩家已经开始游戏，不能踢人！"};
    EXPECT_EQ(Expected, TakeLog());
    // Copying puts the name on the clipboard and into the input.
    OpenUserMenu(&Player, IDM_COPY_NAME);
    EXPECT_EQ(CString(L"丙"), Input());
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hData = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hData);
    // CF_TEXT holds bytes and not wide characters; these two are the GBK form of the one character
    // copied.
    EXPECT_STREQ("\xB1\xFB", static_cast<const char*>(GlobalLock(hData)));
    GlobalUnlock(hData);
    CloseClipboard();
    // A long name is cut to 31 bytes at a character's end: 15 of 16 characters.
    wcscpy(Player.szNickName, L"一二三四五六七八九十一二三四五六");
    Type(L"");
    OpenUserMenu(&Player, IDM_COPY_NAME);
    ASSERT_TRUE(OpenClipboard(nullptr));
    hData = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hData);
    EXPECT_EQ(30u, strlen(static_cast<const char*>(GlobalLock(hData))));
    GlobalUnlock(hData);
    CloseClipboard();
    // The input gets the same shortened name as the clipboard, not the full one.
    EXPECT_EQ(CString(L"一二三四五六七八九十一二三四五"), Input());
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, ColourMenuSetsTheChatColour) {
    tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED);
    m_Kernel.m_pMe = &Me;
    g_uMenuChoice = IDM_COLOR_FIRST + 5;
    AfxSetTrackPopupMenuHook(RecordMenu);
    m_pPanel->SendMessage(WM_COMMAND, IDC_BT_COLOR, 0);
    DrainMessages();
    // The caption is entry 0 and the colours run from entry 2 to entry 8, seven in all, which
    // makes nine with the entry between them.
    ASSERT_EQ(9u, g_MenuItems.size());
    EXPECT_EQ(L"选择颜色", g_MenuItems[0].strText);
    EXPECT_TRUE(g_MenuItems[0].bGrayed);
    EXPECT_EQ(UINT(IDM_COLOR_FIRST), g_MenuItems[2].uID);
    EXPECT_EQ(UINT(IDM_COLOR_LAST), g_MenuItems[8].uID);
    EXPECT_EQ(COLORREF(0xFF0000), g_GlobalOption.m_crChatColor);
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, PhrasesStopAtTheFirstEmptyKey) {
    std::wstring Folder = TestDir() + L"\\panel_phrases\\";
    wchar_t szModule[MAX_PATH];
    GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    wchar_t szName[MAX_PATH];
    _wsplitpath(szModule, nullptr, nullptr, szName, nullptr);
    // The phrases are read from a folder below the program folder that bears the name of the
    // running program without its extension, so the path is built from the test's own file name.
    std::wstring Sub = Folder + szName;
    CreateDirectoryW(Folder.c_str(), nullptr);
    CreateDirectoryW(Sub.c_str(), nullptr);
    std::wstring Ini = Sub + L"\\ChatPhrase.ini";
    WritePrivateProfileStringW(L"ChatPhrase", L"Phrase1", L"  快点吧  ", Ini.c_str());
    WritePrivateProfileStringW(L"ChatPhrase", L"Phrase2", L"再见", Ini.c_str());
    // There is no Phrase3, so reading ends there and this one must not appear in the menu.
    WritePrivateProfileStringW(L"ChatPhrase", L"Phrase4", L"看不到", Ini.c_str());
    // Changed after the panel was made, so the phrases have to be read when the menu opens. The
    // next Make sets the folder back.
    wcscpy(g_GlobalOption.m_szProgramFolder, Folder.c_str());
    tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED);
    m_Kernel.m_pMe = &Me;
    TakeLog();
    // The command ids follow the key numbers: Phrase1 is IDM_PHRASE_FIRST + 1.
    g_uMenuChoice = IDM_PHRASE_FIRST + 1;
    AfxSetTrackPopupMenuHook(RecordMenu);
    m_pPanel->SendMessage(WM_COMMAND, IDC_BT_PHRASE, 0);
    DrainMessages();
    // The profile reader drops the blanks around a value.
    EXPECT_EQ((std::vector<std::wstring>{L"快点吧", L"再见"}), MenuTexts());
    EXPECT_EQ(UINT(IDM_PHRASE_FIRST + 1), g_MenuItems[0].uID);
    EXPECT_EQ(std::vector<std::wstring>{L"SendChatMessage 0 快点吧 000000"}, TakeLog());
    m_Kernel.m_pMe = nullptr;
}

TEST_F(GameFrameControlTest, MatchRoomsHideTheChatRowButForMasters) {
    for (BYTE cbMaster : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "master " << (int)cbMaster);
        // The input row is shown or hidden when the panel is created, so the one from SetUp is of
        // no use; the own user with his rank must be in the kernel before Make.
        Destroy();
        tagUserData Me = MakeUser(1, L"甲", 0, USER_SEATED);
        Me.cbMasterOrder = cbMaster;
        m_Kernel.m_pMe = &Me;
        Make(true, GAME_GENRE_MATCH);
        EXPECT_EQ(cbMaster != 0, m_pPanel->GetChatInput().IsWindowVisible() != FALSE);
        EXPECT_EQ(cbMaster != 0, m_pPanel->GetChatTarget().IsWindowVisible() != FALSE);
        // The colour button is checked for being disabled, not hidden as the input and the target
        // box are.
        EXPECT_EQ(cbMaster != 0, m_pPanel->GetDlgItem(IDC_BT_COLOR)->IsWindowEnabled() != FALSE);
        // The panel lives on until the next Destroy, but Me ends with this pass.
        m_Kernel.m_pMe = nullptr;
    }
}

TEST_F(GameFrameControlTest, ScreenshotOfThePanelWithUsersAndChat) {
    IAvatarView* pAvatarView = static_cast<IAvatarView*>(CreateAvatarView(IID_IAvatarView, VER_IAvatarView));
    ASSERT_NE(nullptr, pAvatarView);
    EXPECT_TRUE(m_pPanel->SetUserFaceRes(pAvatarView));
    g_GlobalOption.m_wGameGenre = GAME_GENRE_GOLD;
    tagUserData Users[4] = {MakeUser(31, L"我自己", 0, USER_SEATED), MakeUser(32, L"南风", 1, USER_READY),
                            MakeUser(33, L"西北", 2, USER_PLAYING), MakeUser(34, L"東方不败", 3, USER_OFFLINE)};
    m_Kernel.m_pMe = &Users[0];
    for (tagUserData& User : Users) Seat(&User);
    CHARFORMAT2W Format = {};
    Format.cbSize = sizeof(Format);
    Format.dwMask = CFM_COLOR;
    Format.crTextColor = RGB(0, 0, 160);
    m_pPanel->GetChatOutput().InsertString(L"南风 说：大家好！\r\n", Format);
    Format.crTextColor = RGB(160, 0, 0);
    m_pPanel->GetChatOutput().InsertString(L"西北 说：快点出牌吧\r\n", Format);
    Type(L"来了");
    // Paints at once, children included, so that the pixels read below are there.
    m_pPanel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DrainMessages();
    // The name in white on the card.
    CClientDC dc(m_pPanel);
    bool bWhite = false;
    // One pure white pixel in the area from 135, 6 to 199, 20 is enough; the exact shape of the
    // letters depends on the font.
    for (int x = 135; x < 200 && !bWhite; x++)
        for (int y = 6; y < 21 && !bWhite; y++) bWhite = dc.GetPixel(x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(bWhite);
    EXPECT_NE(L"", SaveClientShot(m_pPanel->GetSafeHwnd(), L"tablecore_side_panel"));
    // The panel has to let go of the avatar view before it is released.
    m_pPanel->SetUserFaceRes(nullptr);
    pAvatarView->Release();
    m_Kernel.m_pMe = nullptr;
}

}  // namespace

// The advertisement browser goes to the advertisement page of the kernel's
// table; the test's control stands in for the browser (Navigate is its call 104).
TEST_F(GameFrameControlTest, AdvertisementBrowserOpensTheAdPage) {
    // The browser is an ActiveX control, and OLE must be running on this thread before one can be
    // created.
    ASSERT_TRUE(AfxOleInit());
    FakeControlClass Browser(CWebBrowser::GetClsid());
    ASSERT_TRUE(Browser.Registered());
    tagTableInfo Info = {};
    Info.wKindID = 12;
    Info.wServerID = 34;
    Info.dwUserStationID = 5;
    Info.dwLobbyStationID = 6;
    Info.dwLobbyVersion = 10;
    m_Kernel.m_pInfo = &Info;
    // Picks the addresses out of the log and skips the control's other calls: "invoke 104 call
    // 'X'" gives X, the text up to the next quote. Taking the log also empties it, so each use
    // sees just the navigations since the last one.
    auto TakeNavigations = [] {
        std::vector<std::wstring> URLs;
        const std::wstring Head = L"invoke 104 call '";
        for (const std::wstring& Line : TakeLog())
            if (Line.compare(0, Head.size(), Head) == 0)
                URLs.push_back(Line.substr(Head.size(), Line.find(L'\'', Head.size()) - Head.size()));
        return URLs;
    };
    TakeLog();
    // SetUp handed over the same kernel while it had no table data; setting it again with the data
    // in place opens the page.
    m_pPanel->SetClientKernel(&m_Kernel);
    DrainMessages();
    EXPECT_EQ(std::vector<std::wstring>({std::wstring(CGlobalOption::GetPageHost()) +
                                         L"/AdPage.aspx?ResourceID=2005&UserStationID=5&LobbyStationID=6"
                                         L"&LobbyVersion=10&KindID=12&ServerID=34"}),
              TakeNavigations());
    m_pPanel->SetClientKernel(nullptr);
    EXPECT_EQ(std::vector<std::wstring>(), TakeNavigations()) << "no kernel, no page";
    m_Kernel.m_pInfo = nullptr;
}
