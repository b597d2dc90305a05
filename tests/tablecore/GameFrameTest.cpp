// The game frame: the options' profile values and page addresses, the
// application's start-up failure box, a test game's frame dialog (its size
// and parts, the closing questions through Courier's answer seam) and the
// kernel sink's fan-out to a recording game, with the frame messages' size
// refusals.
#include "GameFrameApp.h"
#include "GameFrameDlg.h"
#include "ClientKernelSink.h"
#include "ClientKernel.h"
#include "ChatControl.h"
#include "GameFrameControl.h"
#include "GameFrameView.h"
#include "GlobalModule.h"
#include "GlobalOption.h"
#include "PrizeDiploma.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "components/courier/HintMsgBox.h"
#include "shared/baselib/ZQEncrypt.h"
#include "support/TestSupport.h"
#include "videodesk/VideoServiceManager.h"
#include "tablecore/KernelMessages.h"
#include "tablecore/KernelSinkLog.h"

using namespace zqtest;

namespace {

// A kernel whose table information a test fills.
class CInfoKernel : public CClientKernel {
public:
    // Hands out the protected table information by reference, so a test sets exactly the fields it
    // needs without feeding the kernel a configuration message.
    tagTableInfo& Info() { return m_TableInfo; }
};

// Logs only the reset, since that is the one view call whose number and order the sink tests
// check. The drawing paints one solid dark green, so the view's area stands out in the saved
// window shot.
class CRecordingView : public CGameFrameView {
public:
    void ResetGameView() override { Record(L"view ResetGameView"); }
    void RectifyGameView(int, int) override {}
    void DrawGameView(CDC* pDC, int nWidth, int nHeight) override { pDC->FillSolidRect(0, 0, nWidth, nHeight, RGB(0, 90, 60)); }
};

// A chat control in the process registry that records what the sink asks of it.
class CRecordingChat : public IChatControl {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IChatControl, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IChatControl, Guid, dwQueryVer);
        return nullptr;
    }
    // The calls without a Record line do nothing, so the expected lists hold only changes to the
    // user items and chat objects. When the sink resets the chat, for instance, no line appears.
    bool CreateControl(CWnd*, int, int, int, int, const tagChatControlAttr*) override { return false; }
    void SetControlPos(int, int) override {}
    void MoveControl(int, int) override {}
    void SetSkinAttribute(const tagChatControlAttr*) override {}
    void SetChatObject(DWORD) override {}
    void PasteChatText() override {}
    bool InsertChatObject(tagUserData* p) override {
        Record(L"chat InsertChatObject %u", p->dwUserID);
        return true;
    }
    bool DeleteChatObject(DWORD dwUserID) override {
        Record(L"chat DeleteChatObject %u", dwUserID);
        return true;
    }
    void ResetChatObject() override {}
    void ClearUserList() override {}
    bool InsertUserItem(tagUserData* p) override {
        Record(L"chat InsertUserItem %u", p->dwUserID);
        return true;
    }
    bool UpdateUserItem(tagUserData* p) override {
        Record(L"chat UpdateUserItem %u", p->dwUserID);
        return true;
    }
    bool DeleteUserItem(tagUserData* p) override {
        Record(L"chat DeleteUserItem %u", p->dwUserID);
        return true;
    }
    void ShowControl(bool) override {}
    void SetChatColor(BYTE) override {}
    void SetItemPosition(const POINT[CHAT_ITEM_POSITIONS]) override {}
    void EnableAlphaFade(bool) override {}
    void SetBkRefresh(bool) override {}
};

// What the side panel shows: rows, target entries (ids after "公共") and the card's user.
void RecordPanel(CGameFrameControl* pPanel) {
    // Each id is added with a space before it, so an empty target list gives "targets card" with
    // nothing between, as in "panel rows 0 targets card 0".
    std::wstring Targets;
    CSkinComboBox& Target = pPanel->GetChatTarget();
    // Entry 0 is the public one and carries no user, so the count starts at 1.
    for (int i = 1; i < Target.GetCount(); i++) Targets += L" " + std::to_wstring((DWORD)Target.GetItemData(i));
    tagUserData* pShown = pPanel->GetDisplayedUser();
    Record(L"panel rows %d targets%s card %u", pPanel->GetUserList().GetItemCount(), Targets.c_str(),
           pShown != nullptr ? pShown->dwUserID : 0u);
}

// The recording game: every virtual operation the framework calls is a line.
class CRecordingGame : public CGameFrameDlg {
public:
    // The view is only borrowed here: the application stub keeps its own pointer to it and deletes
    // it after the frame.
    explicit CRecordingGame(CGameFrameView* pView) : CGameFrameDlg(pView, false) {}
    // The answer the game gives to game and scene messages. Setting it to false plays a game that
    // declines, which the kernel answers by closing the window.
    bool m_bAccept = true;
    // Opens the protected sink to the tests, so they can call it directly as the kernel would,
    // without building channel messages.
    IClientKernelSink* Sink() { return m_pKernelSink; }

protected:
    bool InitGameFrame() override {
        Record(L"InitGameFrame");
        return true;
    }
    void ResetGameFrame() override { Record(L"ResetGameFrame"); }
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) override {
        Record(L"OnTimerMessage %u %u %u", (UINT)wChairID, nElapse, nTimerID);
        return true;
    }
    void OnLookonChanged(bool bLookon, const void*, WORD wDataSize) override {
        Record(L"OnLookonChanged %d %u", bLookon ? 1 : 0, (UINT)wDataSize);
    }
    bool OnGameMessage(WORD wSubCmdID, const void*, WORD wDataSize) override {
        Record(L"OnGameMessage %u %u", (UINT)wSubCmdID, (UINT)wDataSize);
        return m_bAccept;
    }
    bool OnGameSceneMessage(BYTE cbStatus, bool bLookon, const void*, WORD wDataSize) override {
        Record(L"OnGameSceneMessage %u %d %u", (UINT)cbStatus, bLookon ? 1 : 0, (UINT)wDataSize);
        return m_bAccept;
    }
    // Returns false, meaning not handled by the game, so the sink goes on to its own size checks.
    // With true the match cases could not tell a good size from a wrong one.
    bool OnEventMatch(WORD wSubCmdID, const void*, WORD wDataSize) override {
        Record(L"OnEventMatch %u %u", (UINT)wSubCmdID, (UINT)wDataSize);
        return false;
    }
    bool OnFrameMessage(WORD wSubCmdID, const void*, WORD wDataSize) override {
        Record(L"OnFrameMessage %u %u", (UINT)wSubCmdID, (UINT)wDataSize);
        return false;
    }
    void OnEventUserEnter(tagUserData* p, WORD wChairID, bool bLookon) override {
        Record(L"OnEventUserEnter %u %u %d", p->dwUserID, (UINT)wChairID, bLookon ? 1 : 0);
    }
    void OnEventUserLeave(tagUserData* p, WORD wChairID, bool bLookon) override {
        Record(L"OnEventUserLeave %u %u %d", p->dwUserID, (UINT)wChairID, bLookon ? 1 : 0);
    }
    void OnEventUserScore(tagUserData* p, WORD wChairID, bool) override {
        Record(L"OnEventUserScore %u %u", p->dwUserID, (UINT)wChairID);
    }
    void OnEventUserStatus(tagUserData* p, WORD wChairID, bool) override {
        Record(L"OnEventUserStatus %u %u", p->dwUserID, (UINT)wChairID);
    }
};

// Stands in for a real game's application: InitInstance asks it for the dialog through
// CreateGameFrameDlg, and the tests reach the result through Frame and m_pView. It owns both
// objects, and DropFrame is what frees them.
class CTestFrameApp : public CGameFrameApp {
public:
    // With a registry key set, MFC keeps the profile values in the registry under this test name
    // instead of an ini file, so real settings are not touched. The values outlast the process, so
    // a test that needs an empty profile must clear it.
    CTestFrameApp() : CGameFrameApp(L"TableFrameTest") { SetRegistryKey(L"ZQTableCoreTest"); }
    bool m_bNoDialog = false;
    CRecordingView* m_pView = nullptr;
    CGameFrameDlg* CreateGameFrameDlg() override {
        // A null dialog is how a test drives InitInstance into its failure path.
        if (m_bNoDialog) return nullptr;
        m_pView = new CRecordingView;
        return new CRecordingGame(m_pView);
    }
    // The cast holds because CreateGameFrameDlg above makes nothing but a CRecordingGame. The
    // result is null before a start and after DropFrame.
    CRecordingGame* Frame() { return static_cast<CRecordingGame*>(m_pGameFrameDlg); }
    // Frees in dependency order: the window first, while the frame object can still answer its
    // messages, then the frame, then the view it points to. The handle is checked because many
    // tests have closed the window already. Each pointer is cleared, so a second call, such as the
    // one from TearDown after a test's own, does nothing.
    void DropFrame() {
        if (m_pGameFrameDlg != nullptr && m_pGameFrameDlg->GetSafeHwnd() != nullptr) m_pGameFrameDlg->DestroyWindow();
        delete m_pGameFrameDlg;
        m_pGameFrameDlg = nullptr;
        delete m_pView;
        m_pView = nullptr;
        m_pMainWnd = nullptr;
    }
};

// MFC allows one application object in a process, so all tests share this one, made on first use.
// Its flags and stored options therefore carry over from test to test.
CTestFrameApp& App() {
    static CTestFrameApp s_App;
    return s_App;
}

// Answers at once in place of a modal box, which would block the run. The type is logged in hex:
// 10 is MB_ICONHAND with a plain OK button.
int CALLBACK RecordBox(HWND, LPCTSTR lpszText, LPCTSTR, UINT nType) {
    Record(L"box %s %x", lpszText, nType);
    return IDOK;
}

// Shared by all tests and not reset by the fixture, so a test that expects a question sets it
// before closing the frame.
int g_nAnswer = IDNO;
// Logs caption, text, seconds and then the type in hex, so "0 40" at the end of a line means 0
// seconds and MB_ICONINFORMATION.
int AnswerQuestion(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption) {
    Record(L"ask %s | %s | %u %x", pszCaption, pszText, nSeconds, uType);
    return g_nAnswer;
}

}  // namespace

// ---- The options

TEST(GameFrameOptions, PageAddressesOfEachResourceKind) {
    CInfoKernel* pKernel = new CInfoKernel;
    tagTableInfo& Info = pKernel->Info();
    Info.wKindID = 12;
    Info.wServerID = 34;
    Info.dwUserStationID = 5;
    Info.dwLobbyStationID = 6;
    // The address shows the version as one decimal number: 0x01020304 is 16909060, the value in
    // Common below.
    Info.dwLobbyVersion = 0x01020304;
    wcscpy(Info.szClientKey, L"0123456789ABCDEF0123456789ABCDEF");
    // The id already holds an escaped character. The expected addresses repeat "%2B" as it stands,
    // so escaping it a second time to "%252B" would fail here.
    wcscpy(g_GlobalOption.m_szClientUID, L"Zq%2Bx");
    const std::wstring Host = CGlobalOption::GetPageHost();
    const std::wstring Common = L"UserStationID=5&LobbyStationID=6&LobbyVersion=16909060&KindID=12&ServerID=34";
    // Three outcomes are covered: 2005 goes to the advertisement page, 1000, 1004 and 1005 also
    // carry the client id and key, and 1101 and 999 get the common part alone.
    struct Case {
        UINT uResource;
        std::wstring Expected;
    } Cases[] = {
        {2005, Host + L"/AdPage.aspx?ResourceID=2005&" + Common},
        {1000, Host + L"/GlobalPage.aspx?ResourceID=1000&" + Common + L"&ClientUID=Zq%2Bx&ClientKey=0123456789ABCDEF0123456789ABCDEF"},
        {1005, Host + L"/GlobalPage.aspx?ResourceID=1005&" + Common + L"&ClientUID=Zq%2Bx&ClientKey=0123456789ABCDEF0123456789ABCDEF"},
        {1004, Host + L"/GlobalPage.aspx?ResourceID=1004&" + Common + L"&ClientUID=Zq%2Bx&ClientKey=0123456789ABCDEF0123456789ABCDEF"},
        {1101, Host + L"/GlobalPage.aspx?ResourceID=1101&" + Common},
        {999, Host + L"/GlobalPage.aspx?ResourceID=999&" + Common},
    };
    // The order matters for the check after the loop: 999 runs last, so its address is the one
    // that must still stand when no kernel is given.
    for (const Case& c : Cases) EXPECT_EQ(c.Expected, g_GlobalOption.GetPageAddress(c.uResource, pKernel)) << c.uResource;
    // Without a kernel the previous address stands.
    EXPECT_EQ(Cases[5].Expected, g_GlobalOption.GetPageAddress(1005, nullptr));
    // The kernel is given up through Release, not delete, as everywhere in these tests.
    pKernel->Release();
}

TEST(GameFrameOptions, ProfileValuesSavedAreLoadedBack) {
    CWinApp* pApp = &App();
    // A null entry name removes the whole section, so values saved by an earlier run cannot hide a
    // wrong default.
    pApp->WriteProfileString(L"GlobalOption", nullptr, nullptr);
    CGlobalOption Fresh;
    Fresh.LoadOptions(pApp);
    EXPECT_EQ(0u, Fresh.m_crChatColor);   // no profile: black
    Fresh.m_crChatColor = RGB(200, 10, 20);
    Fresh.m_dwMsgNormal = 7;
    Fresh.m_cbShowInOutMessage = 1;
    Fresh.SaveOptions(pApp);
    // Reads the stored value under its registry name, which pins the name itself. A save and load
    // that both used another name would still agree with each other.
    EXPECT_EQ((UINT)RGB(200, 10, 20), pApp->GetProfileInt(L"GlobalOption", L"ChatTX", 0));

    // A new object is loaded, so the values can come only from the profile and not from the object
    // that saved them.
    CGlobalOption Loaded;
    Loaded.LoadOptions(pApp);
    EXPECT_EQ((COLORREF)RGB(200, 10, 20), Loaded.m_crChatColor);
    EXPECT_EQ(7u, Loaded.m_dwMsgNormal);
    EXPECT_EQ(1, Loaded.m_cbShowInOutMessage);
    // The program folder ends with a backslash.
    size_t n = wcslen(Loaded.m_szProgramFolder);
    // Must stop the test when the folder is empty, since n - 1 would wrap round for n = 0 and
    // index far outside the array.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(L'\\', Loaded.m_szProgramFolder[n - 1]);
}

// ---- The application and its frame

class GameFrame : public ::testing::Test {
protected:
    // Both hooks go in before any frame starts, because the start itself can raise a box. The
    // closing TakeLog drops lines left by an earlier test.
    void SetUp() override {
        m_pfnOldBox = AfxSetMessageBoxHook(RecordBox);
        m_pfnOldAsk = SetInformationAnswerHook(AnswerQuestion);
        TakeLog();
    }
    // The frame goes first, while the recorders are still in place, so a question raised during
    // its destruction is logged instead of blocking. The last TakeLog throws such lines away.
    void TearDown() override {
        App().DropFrame();
        AfxSetMessageBoxHook(m_pfnOldBox);
        SetInformationAnswerHook(m_pfnOldAsk);
        TakeLog();
    }
    // Clears the no-dialog flag first, since the shared application keeps it from the failure
    // test. Returns null when InitInstance fails, so callers assert on the result before using it.
    CRecordingGame* StartFrame() {
        App().m_bNoDialog = false;
        if (!App().InitInstance()) return nullptr;
        return App().Frame();
    }
    // Goes through screen coordinates, so the result is in the parent's client area, the system in
    // which the layout numbers are given.
    static CRect ChildRect(CWnd* pParent, CWnd* pChild) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        return rc;
    }
    AFX_MESSAGEBOX_HOOK m_pfnOldBox = nullptr;
    PFN_INFORMATION_ANSWER m_pfnOldAsk = nullptr;
};

TEST_F(GameFrame, NoDialogShowsTheStartFailureBox) {
    App().m_bNoDialog = true;
    EXPECT_FALSE(App().InitInstance());
    EXPECT_EQ(std::vector<std::wstring>({L"box 由于 [ 游戏主窗口创建失败 ] 游戏程序即将退出。 10"}), TakeLog());
    EXPECT_EQ(nullptr, App().m_pMainWnd);
}

TEST_F(GameFrame, SizeAndParts) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    // No Shop.dll beside the test: the side panel says so and goes on.
    EXPECT_EQ(std::vector<std::wstring>({L"ask 温馨提示 | 创建商城组件失败 | 0 40", L"InitGameFrame"}), TakeLog());
    ASSERT_TRUE(pFrame->IsInitialized());
    CRect rcWindow;
    pFrame->GetWindowRect(&rcWindow);
    // The height adds up from the parts checked below: 36 for the title, 698 for the view and 5
    // for the lower border make 739.
    EXPECT_EQ(CSize(1025, 739), rcWindow.Size());
    EXPECT_EQ(0, pFrame->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    int nTitle = pFrame->GetTitleHeight();
    EXPECT_EQ(36, nTitle);

    CRect rcView = ChildRect(pFrame, App().m_pView);
    EXPECT_EQ(CRect(5, nTitle, 5 + 780, nTitle + 698), rcView);
    // cx 1025: the splitter's range (820, 780) ends at 780.
    CRect rcSplitter = ChildRect(pFrame, &pFrame->GetSplitter());
    EXPECT_EQ(780, rcSplitter.left);
    EXPECT_EQ(nTitle, rcSplitter.top);
    // 739 - 5 is 734, the same bottom edge as the view's 36 + 698.
    EXPECT_EQ(739 - 5, rcSplitter.bottom);

    CRect rcClose = ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_CLOSE));
    int w = rcClose.Width();
    EXPECT_EQ(26, w);
    // The three window buttons stand edge to edge from the right border: with a width of 26 their
    // left sides are 994 for close, 968 for minimise and 942 for help.
    EXPECT_EQ(CPoint(1025 - 5 - w, 3), rcClose.TopLeft());
    EXPECT_EQ(CPoint(1025 - 5 - 2 * w, 3), ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_MIN)).TopLeft());
    EXPECT_EQ(CPoint(1025 - 5 - 3 * w, 3), ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_HELP)).TopLeft());
    CRect rcOption = ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_OPTION));
    int b = rcOption.Width();
    EXPECT_EQ(56, b);
    // With a width of 56 the left sides are 676, 735 and 794, which leaves a gap of 3 between
    // neighbours. The offsets 349, 346 and 343 shrink by 3 each time for that gap.
    EXPECT_EQ(CPoint(1025 - 349, 6), rcOption.TopLeft());
    EXPECT_EQ(CPoint(1025 - 346 + b, 6), ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_SERVICE)).TopLeft());
    EXPECT_EQ(CPoint(1025 - 343 + 2 * b, 6), ChildRect(pFrame, pFrame->GetTitleButton(IDC_FRAME_SPREAD)).TopLeft());

    // The side panel right of the splitter, from the title row to the bottom.
    CGameFrameControl* pPanel = pFrame->GetGameFrameControl();
    ASSERT_NE(nullptr, pPanel);
    ASSERT_TRUE(pPanel->GetSafeHwnd() != nullptr);
    EXPECT_EQ(pFrame->GetSafeHwnd(), ::GetParent(pPanel->GetSafeHwnd()));
    // The panel runs from 784 to 1024, so it is 240 wide, starts 4 to the right of the splitter's
    // left edge and leaves one column free at the window's right side.
    EXPECT_EQ(CRect(784, nTitle, 1025 - 1, 739), ChildRect(pFrame, pPanel));
    EXPECT_TRUE(pPanel->IsWindowVisible());

    // Seated users as the kernel reports them, the first one on the card.
    tagUserData Users[3] = {};
    const wchar_t* const Names[3] = {L"东风", L"南风", L"西风"};
    for (int i = 0; i < 3; i++) {
        Users[i].dwUserID = 501 + i;
        Users[i].wChairID = (WORD)i;
        Users[i].wTableID = 0xFFFF;
        Users[i].cbFaceID = (BYTE)(i + 1);
        Users[i].lGold = 8800 * (i + 1);
        Users[i].cbUserStatus = USER_SEATED;
        // As the kernel keeps them: the shown name and score beside the real ones.
        Users[i].lScore = Users[i].lHiddenScore = 1200 * (i + 1);
        wcscpy(Users[i].szNickName, Names[i]);
        wcscpy(Users[i].szDisplayName, Names[i]);
        // The last argument is the notify flag, needed here so that the first user comes up on the
        // card. The panel keeps the address it is given, as the check on &Users[0] shows, so the
        // array must outlive the users' stay in the frame.
        pFrame->Sink()->OnEventUserEnter(&Users[i], (WORD)i, false, true);
    }
    EXPECT_EQ(3, pPanel->GetUserList().GetItemCount());
    EXPECT_EQ(&Users[0], pPanel->GetDisplayedUser());
    TakeLog();

    pFrame->SetWindowText(L"测试游戏  -  房间一");
    // Paints the frame and all its children at once. The short pump then handles what is still
    // queued, so the shot does not catch a half-drawn window.
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(200);
    SaveWindowShot(pFrame->GetSafeHwnd(), L"tablecore_game_frame");

    // Full screen: cx must exceed 1024.
    pFrame->SetFullScreen(true, 1024, 768, true);
    // 1024 is not above the limit, so the request falls back to the normal window of 1025 by 739
    // and its 780 by 698 view.
    EXPECT_EQ(CSize(1025, 739), pFrame->GetWindowSize());
    EXPECT_EQ(CSize(780, 698), pFrame->GetViewSize());
    pFrame->SetFullScreen(true, 1280, 800, true);
    EXPECT_EQ(CSize(1280, 800), pFrame->GetWindowSize());
    // The view loses the borders and the title: 1280 - 2 * 5 = 1270 and 800 - 36 - 5 = 759. It
    // takes the panel's room too, which is why the panel must be hidden.
    EXPECT_EQ(CSize(1270, 759), pFrame->GetViewSize());
    EXPECT_FALSE(pPanel->IsWindowVisible());
    // The splitter is looked up by its control id 1039. It has to be hidden along with the panel,
    // or it would stay on top of the widened view.
    EXPECT_FALSE(::IsWindowVisible(pFrame->GetDlgItem(1039)->GetSafeHwnd())) << "the splitter over the view";
    pFrame->SetFullScreen(false, 0, 0, true);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_TRUE(::IsWindowVisible(pFrame->GetDlgItem(1039)->GetSafeHwnd()));
    // Coming back must restore the earlier place exactly, not only make the panel visible again.
    EXPECT_EQ(CRect(784, nTitle, 1025 - 1, 739), ChildRect(pFrame, pPanel));
    // Takes the users out before the local array dies, so the frame does not keep pointers to it
    // during the later clean-up.
    for (int i = 0; i < 3; i++) pFrame->Sink()->OnEventUserLeave(&Users[i], (WORD)i, false, false);
}

TEST_F(GameFrame, EscapeAndEnterKeepTheFrame) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    HWND hWnd = pFrame->GetSafeHwnd();
    MSG Msg = {hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    // True means the key was swallowed. Otherwise dialog handling would turn Escape into IDCANCEL,
    // which is a request to close the frame.
    EXPECT_TRUE(pFrame->PreTranslateMessage(&Msg));
    // A plain MFC dialog ends on IDOK, which is what Enter sends, so the frame has to ignore the
    // command.
    pFrame->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(GameFrame, CloseWithoutAGameAsksNothing) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    HWND hWnd = pFrame->GetSafeHwnd();
    TakeLog();
    pFrame->SendMessage(WM_COMMAND, IDC_FRAME_CLOSE, 0);
    // The close need not be finished when SendMessage returns, so messages are pumped until the
    // window is gone or the time limit runs out.
    PumpUntil([&] { return !IsWindow(hWnd); }, 2000);
    EXPECT_FALSE(IsWindow(hWnd));
    // No table configuration and no user were fed, so nobody is playing and the frame may close
    // without a question.
    EXPECT_EQ(std::vector<std::wstring>(), TakeLog());
}

// ---- The kernel sink

namespace {
tagCommandHead Head(WORD wMain, WORD wSub) {
    // Zeroes the whole head first, so fields other than the two commands hold no stray stack
    // values.
    tagCommandHead Command = {};
    Command.wMainCmdID = wMain;
    Command.wSubCmdID = wSub;
    return Command;
}
}  // namespace

TEST_F(GameFrame, SinkHandsMessagesToTheGameAndRefusesWrongSizes) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    IClientKernelSink* pSink = pFrame->Sink();
    ASSERT_NE(nullptr, pSink);
    TakeLog();
    // Large enough for the longest size in the table, 24 bytes. Being all zero, it also names user
    // id 0, which no user has, and a present index of 0, which is in range.
    BYTE cbBody[64] = {};
    // Each case checks two things: whether the sink reports the message as handled, and which game
    // calls it made. A refused trusteeship size leaves no line, while a refused match size still
    // shows OnEventMatch, because the game is asked before the size is checked.
    struct Case {
        WORD wMain, wSub, wSize;
        bool bHandled;
        std::vector<std::wstring> Lines;
    } Cases[] = {
        {ROOM_MAIN_GAME, 7, 3, true, {L"OnGameMessage 7 3"}},
        {ROOM_MAIN_FRAME, ROOM_FRAME_GAME_STATUS, 8, false, {L"OnFrameMessage 105 8"}},
        // Trusteeship: 8 bytes or refused; an unknown user is handled.
        {ROOM_MAIN_FRAME, ROOM_FRAME_TRUSTEESHIP, 7, false, {}},
        {ROOM_MAIN_FRAME, ROOM_FRAME_TRUSTEESHIP, 8, true, {}},
        // Presents: sub 103 is 16 bytes, its index below the pictures' count.
        {ROOM_MAIN_PRESENT, 103, 15, false, {}},
        {ROOM_MAIN_PRESENT, 103, 16, true, {}},
        {ROOM_MAIN_PRESENT, 101, 3, true, {}},
        {ROOM_MAIN_PROPERTY, 104, 7, false, {}},
        {ROOM_MAIN_PROPERTY, 104, 8, true, {}},
        // Match: the game first; the result is 1 byte, the queue 24.
        {ROOM_MAIN_MATCH, ROOM_MATCH_RESULT, 2, false, {L"OnEventMatch 7 2"}},
        {ROOM_MAIN_MATCH, ROOM_MATCH_RESULT, 1, true, {L"OnEventMatch 7 1"}},
        {ROOM_MAIN_MATCH, ROOM_MATCH_QUEUE, 23, false, {L"OnEventMatch 6 23"}},
        {ROOM_MAIN_MATCH, ROOM_MATCH_QUEUE, 24, true, {L"OnEventMatch 6 24"}},
        {ROOM_MAIN_MATCH, 9, 0, true, {L"OnEventMatch 9 0"}},
        {55, 1, 0, false, {}},
    };
    for (const Case& c : Cases) {
        tagCommandHead Command = Head(c.wMain, c.wSub);
        EXPECT_EQ(c.bHandled, pSink->OnEventSocket(&Command, cbBody, c.wSize)) << c.wMain << "/" << c.wSub << " " << c.wSize;
        // Emptying the log after each message keeps the lines of one case from counting against
        // the next.
        EXPECT_EQ(c.Lines, TakeLog()) << c.wMain << "/" << c.wSub << " " << c.wSize;
    }
    // A present index past the pictures is refused.
    DWORD dwPresent[4] = {0, 1, 2, MAX_MOVE_PRESENT};
    tagCommandHead Present = Head(ROOM_MAIN_PRESENT, 103);
    // The index is the last of the four values, 16 bytes in all. The size is right here, so only
    // the range check can refuse it.
    EXPECT_FALSE(pSink->OnEventSocket(&Present, dwPresent, sizeof(dwPresent)));
    // The highest index still accepted; together with the refusal above it fixes the range as 0 to
    // MAX_MOVE_PRESENT - 1.
    dwPresent[3] = MAX_MOVE_PRESENT - 1;
    EXPECT_TRUE(pSink->OnEventSocket(&Present, dwPresent, sizeof(dwPresent)));
    // A game that declines its message leaves it unhandled (the kernel then closes the game).
    pFrame->m_bAccept = false;
    tagCommandHead Game = Head(ROOM_MAIN_GAME, 2);
    EXPECT_FALSE(pSink->OnEventSocket(&Game, cbBody, 4));
    TakeLog();
}

TEST_F(GameFrame, SinkFanOut) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    IClientKernelSink* pSink = pFrame->Sink();
    tagUserData User = {};
    User.dwUserID = 77;
    User.wChairID = 1;
    User.wTableID = 0xFFFF;
    wcscpy(User.szNickName, L"玩家甲");
    tagUserData Other = User;
    Other.dwUserID = 78;
    Other.wChairID = 2;
    wcscpy(Other.szNickName, L"玩家乙");
    CGameFrameControl* pPanel = pFrame->GetGameFrameControl();
    ASSERT_NE(nullptr, pPanel);
    CRecordingChat Chat;
    // The registry is handed a local object, so it must be taken out before the test returns. From
    // here to the unregistering the checks are EXPECT, as a failing ASSERT would leave early and
    // keep a dead pointer registered.
    ASSERT_TRUE(CGlobalModule::GetGlobalModule()->RegisterGlobalModule(GLOBAL_MODULE_CHAT, &Chat));
    TakeLog();
    // With true only the view is reset, twice. With false the same two resets are followed by the
    // game's own ResetGameFrame, as the first two rows of the expected list show.
    pSink->OnResetGameFrame(true);
    pSink->OnResetGameFrame(false);
    EXPECT_TRUE(pSink->OnEventTimer(1, 9, 300));
    pSink->OnEventUserEnter(&User, 1, false, true);
    RecordPanel(pPanel);
    // Without notify: listed, no chat target, the card keeps the first user.
    pSink->OnEventUserEnter(&Other, 2, false, false);
    RecordPanel(pPanel);
    // Chair 0xFFFF is no seat: the looker-on reaches the chat, but the game gets no
    // OnEventUserEnter.
    pSink->OnEventUserEnter(&User, 0xFFFF, true, true);
    pSink->OnEventUserScore(&User, 1, false);
    // With the last two flags false a status change gives the game only OnEventUserScore. The next
    // call sets them and adds OnEventUserStatus after the same score line.
    pSink->OnEventUserStatus(&User, 1, false, false, false);
    pSink->OnEventUserStatus(&User, 1, false, true, true);
    // Handled by the sink without any recorded call, so it adds nothing to the expected list.
    EXPECT_TRUE(pSink->OnEventMatchInfo(2, 5, true, 3));
    // Leaving without notify is quieter than entering without it: the chat drops the item and the
    // panel its row, but the game gets no OnEventUserLeave. The entry of the same user did reach
    // the game.
    pSink->OnEventUserLeave(&Other, 2, false, false);
    RecordPanel(pPanel);
    pSink->OnEventUserLeave(&User, 1, false, true);
    RecordPanel(pPanel);
    // Puts one user back, so the reset that follows has a row, a target and a card to clear. The
    // last panel line then shows all three empty.
    pSink->OnEventUserEnter(&Other, 2, false, true);
    pSink->OnResetGameFrame(false);
    RecordPanel(pPanel);
    EXPECT_TRUE(pSink->OnEventGameScene(3, true, "ab", 2));
    pSink->OnEventLookonChanged(true, nullptr, 0);
    // An unknown window is not handled, and the game sees no line for it.
    EXPECT_FALSE(pSink->OnEventProcess(nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(pFrame->GetSafeHwnd(), pSink->GetFrameWnd());
    EXPECT_TRUE(CGlobalModule::GetGlobalModule()->UnregisterGlobalModule(GLOBAL_MODULE_CHAT, &Chat));
    // The order is part of the check: on entry the chat hears before the game, while on a leave
    // with notify the game's line stands between the removal of the chat item and that of the chat
    // object.
    std::vector<std::wstring> Expected = {
        L"view ResetGameView", L"view ResetGameView",
        L"view ResetGameView", L"view ResetGameView", L"ResetGameFrame",
        L"OnTimerMessage 1 9 300",
        L"chat InsertUserItem 77", L"chat InsertChatObject 77", L"OnEventUserEnter 77 1 0",
        L"panel rows 1 targets 77 card 77",
        L"chat InsertUserItem 78", L"OnEventUserEnter 78 2 0",
        L"panel rows 2 targets 77 card 77",
        L"chat InsertUserItem 77", L"chat InsertChatObject 77",
        L"chat UpdateUserItem 77", L"OnEventUserScore 77 1",
        L"chat UpdateUserItem 77", L"OnEventUserScore 77 1",
        L"chat UpdateUserItem 77", L"OnEventUserScore 77 1", L"OnEventUserStatus 77 1",
        L"chat DeleteUserItem 78",
        L"panel rows 1 targets 77 card 77",
        L"chat DeleteUserItem 77", L"OnEventUserLeave 77 1 0", L"chat DeleteChatObject 77",
        L"panel rows 0 targets card 0",
        L"chat InsertUserItem 78", L"chat InsertChatObject 78", L"OnEventUserEnter 78 2 0",
        L"view ResetGameView", L"view ResetGameView", L"ResetGameFrame",
        L"panel rows 0 targets card 0",
        L"OnGameSceneMessage 3 1 2",
        L"OnLookonChanged 1 0",
    };
    EXPECT_EQ(Expected, TakeLog());
}

TEST(KernelSinkText, TrusteeshipLines) {
    // The name is passed in every case but may appear only for somebody else. For the own user the
    // second flag chooses between "the system did it for you" and "you did it". For others the
    // text is the same form whichever way that flag stands.
    struct Case {
        bool bOn, bByUser, bMe;
        const wchar_t* pszExpected;
    } Cases[] = {
        {true, false, true, L"系统为您选择了托管"},
        {true, true, true, L"您 选择了托管"},
        {true, false, false, L"玩家乙 选择了托管"},
        {false, false, true, L"系统为您取消了托管"},
        {false, true, true, L"您 取消了托管"},
        {false, true, false, L"玩家乙 取消了托管"},
    };
    for (const Case& c : Cases) {
        wchar_t szText[128];
        CClientKernelSink::FormatTrusteeship(szText, c.bOn, c.bByUser, c.bMe, L"玩家乙");
        EXPECT_STREQ(c.pszExpected, szText);
    }
}

// ---- Closing while the game runs

namespace {
const DWORD kMe = 10001;

// Calls the kernel's channel handler directly, so a message is handled before the call returns and
// no other process is needed. The head must state the true body size, and an empty body goes in as
// a null pointer.
bool FeedKernel(CGameFrameDlg* pFrame, WORD wMain, WORD wSub, const kernelmsg::Body& Data = kernelmsg::Body()) {
    IPC_Head Head = {IPC_VER, (WORD)Data.size(), wMain, wSub};
    CClientKernel* pKernel = static_cast<CClientKernel*>(pFrame->GetKernel());
    return pKernel->OnChannelMessage(&Head, Data.empty() ? nullptr : Data.data(), (WORD)Data.size(), nullptr);
}

// Brings the kernel to a running game: the configuration comes first, since it tells the kernel
// the own user id, and then that user enters as playing. An ASSERT here leaves only this helper,
// not the calling test.
void SeatPlaying(CGameFrameDlg* pFrame, WORD wGenre, bool bMatchValue) {
    ASSERT_TRUE(FeedKernel(pFrame, IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::Config(kMe, 2, 1, 4, wGenre)));
    kernelmsg::Body Me = kernelmsg::Enter(kMe, 2, 1, USER_PLAYING, 1, L"我");
    // Sets the lowest byte of the field, which is enough to make the match value nonzero.
    if (bMatchValue) Me[offsetof(tagPlayerEnterHead, dwMatchValue1)] = 1;
    ASSERT_TRUE(FeedKernel(pFrame, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Me));
}

// The type 124 is hex for MB_YESNO, MB_ICONQUESTION and MB_DEFBUTTON2 together, so No is the
// default answer to a forced quit.
const std::wstring kForcedQuit = L"ask 温馨提示 | 你正在游戏中，强行退出将被托管，确实要强退吗？ | 0 124";
}  // namespace

TEST_F(GameFrame, ForcedQuitQuestionWhilePlaying) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    HWND hWnd = pFrame->GetSafeHwnd();
    SeatPlaying(pFrame, GAME_GENRE_GOLD, false);
    TakeLog();
    g_nAnswer = IDNO;
    // IDCANCEL takes the same closing path as a user's request. The first round must leave the
    // game alive, so that the second can ask again and close it.
    pFrame->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(hWnd)) << "no keeps the game";
    g_nAnswer = IDYES;
    pFrame->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    // The text appears twice, once for each attempt: a No is not remembered.
    EXPECT_EQ(std::vector<std::wstring>({kForcedQuit, kForcedQuit}), TakeLog());
}

// After the room's quit or a closing system message the link is gone: the
// frame closes without the question, in match rooms too.
TEST_F(GameFrame, NoQuestionOnceTheRoomLetGo) {
    struct Case {
        WORD wGenre;
        bool bSystemMessage;
    } Cases[] = {{GAME_GENRE_GOLD, false}, {GAME_GENRE_MATCH, false}, {GAME_GENRE_GOLD, true}, {GAME_GENRE_MATCH, true}};
    for (const Case& c : Cases) {
        CRecordingGame* pFrame = StartFrame();
        ASSERT_NE(nullptr, pFrame);
        HWND hWnd = pFrame->GetSafeHwnd();
        SeatPlaying(pFrame, c.wGenre, true);
        // If the question were asked after all, No would keep the window open, so the checks below
        // would fail.
        g_nAnswer = IDNO;
        // The two ways a room lets go: a relayed system message carrying the closing flag 0x0080,
        // or the direct quit command. Both are tried in a gold and in a match room.
        if (c.bSystemMessage)
            EXPECT_TRUE(FeedKernel(pFrame, IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 108, kernelmsg::SystemMessage(0x0080, L"结束"))));
        else
            EXPECT_TRUE(FeedKernel(pFrame, IPC_MAIN_PROCESS, IPC_SUB_QUIT_GAME));
        TakeLog();
        PumpUntil([&] { return !IsWindow(hWnd); }, 2000);
        EXPECT_FALSE(IsWindow(hWnd)) << c.wGenre << " " << c.bSystemMessage;
        EXPECT_EQ(std::vector<std::wstring>(), TakeLog()) << c.wGenre << " " << c.bSystemMessage;
        // The next round starts a new frame in the same application, so this one must be freed
        // first or its pointer would be overwritten.
        App().DropFrame();
    }
}

// A game message the game declines closes the game window.
TEST_F(GameFrame, DeclinedGameMessageClosesTheGame) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    HWND hWnd = pFrame->GetSafeHwnd();
    pFrame->m_bAccept = false;
    TakeLog();
    // The kernel answers true even though the game declined, so the refusal shows only in the
    // closing window. The body is three bytes of value 7, hence the size 3 in the logged line.
    EXPECT_TRUE(FeedKernel(pFrame, IPC_MAIN_RELAY, 2, kernelmsg::Relay(100, 5, kernelmsg::Body(3, 7))));
    PumpUntil([&] { return !IsWindow(hWnd); }, 2000);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(std::vector<std::wstring>({L"OnGameMessage 5 3"}), TakeLog());
}

// ---- Pages and the video component

namespace {
HINSTANCE WINAPI RecordShell(HWND, LPCWSTR pszVerb, LPCWSTR pszFile, LPCWSTR, LPCWSTR, INT) {
    Record(L"shell %s %s", pszVerb, pszFile);
    // ShellExecute reports success with a value above 32, so 33 is the smallest answer that counts
    // as opened.
    return (HINSTANCE)33;
}
}  // namespace

// Help, service and spread open their pages through the shell, with the
// table's information and, for service and spread, the scrambled own id
// and the client key.
TEST_F(GameFrame, TitleBarPagesOpenThroughTheShell) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    ASSERT_TRUE(FeedKernel(pFrame, IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, kernelmsg::StationConfig(kMe)));
    wchar_t szPlain[32] = L"";
    // The stored id is scrambled, so it is turned back to plain text to prove that it stands for
    // the configured user 10001. The address check below then uses the stored form as it is.
    ASSERT_TRUE(CZQEncrypt::XorCrevasse(g_GlobalOption.m_szClientUID, szPlain, 32));
    EXPECT_STREQ(L"10001", szPlain);

    PFN_PAGE_SHELL pfnOld = CGlobalOption::SetShellFunction(RecordShell);
    TakeLog();
    for (UINT uID : {IDC_FRAME_HELP, IDC_FRAME_SERVICE, IDC_FRAME_SPREAD}) pFrame->SendMessage(WM_COMMAND, uID, 0);
    // The real function is put back before the checks, so a failing one cannot leave the recorder
    // installed for other tests.
    CGlobalOption::SetShellFunction(pfnOld);
    const std::wstring Page = L"shell open " + std::wstring(CGlobalOption::GetPageHost()) + L"/GlobalPage.aspx?ResourceID=";
    const std::wstring Table = L"&UserStationID=71&LobbyStationID=72&LobbyVersion=10&KindID=10&ServerID=3";
    const std::wstring Keys = L"&ClientUID=" + std::wstring(g_GlobalOption.m_szClientUID) +
                              L"&ClientKey=KEY0123456789ABCDEF0123456789XYZ";
    // Help, service and spread map to resources 1101, 1005 and 1004 in the order they were sent.
    // Help carries no client id or key.
    EXPECT_EQ(std::vector<std::wstring>({Page + L"1101" + Table, Page + L"1005" + Table + Keys,
                                         Page + L"1004" + Table + Keys}),
              TakeLog());
}

// A match prize reaches the diploma over the frame's own game view.
TEST_F(GameFrame, MatchPrizeShowsTheDiplomaOverTheView) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    SeatPlaying(pFrame, GAME_GENRE_MATCH, true);
    CPrizeDiploma* pDiploma = CPrizeDiploma::GetProcessDiploma();
    // The diploma is one object for the whole process and may still have a window from elsewhere.
    // Removing it first means that a handle found later was made by this prize message.
    if (pDiploma->GetSafeHwnd() != nullptr) pDiploma->DestroyWindow();
    tagMatchPrizeHead Prize = {2, {0, 0}, 0, 300, 0, 0};
    ASSERT_TRUE(FeedKernel(pFrame, IPC_MAIN_RELAY, 2, kernelmsg::Relay(101, 112, kernelmsg::Of(Prize))));
    ASSERT_NE(nullptr, pDiploma->GetSafeHwnd());
    // The diploma is an owned popup and not a child, so its owner is asked for.
    EXPECT_EQ(pFrame->GetSafeHwnd(), ::GetWindow(pDiploma->GetSafeHwnd(), GW_OWNER));
    EXPECT_TRUE(pDiploma->IsWindowVisible());
    EXPECT_EQ(300u, pDiploma->GetGold());
    // The name is not in the prize message fed here; it matches the nickname with which the own
    // user entered in SeatPlaying.
    EXPECT_STREQ(L"我", pDiploma->GetUserName());
    // Closes the shared diploma while its owner still exists, so no window is left to the next
    // test.
    pDiploma->DestroyWindow();
}

// With a video component present it hears of each full-screen change and
// of the close; the other frame tests run without one.
TEST_F(GameFrame, VideoComponentHearsOfFullScreenAndClosing) {
    // Declared before the frame starts, so the frame finds it during start-up and makes the first
    // three calls. The window is closed inside the test, while this local object is still alive.
    CVideoServiceManager Video;
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    HWND hWnd = pFrame->GetSafeHwnd();
    EXPECT_EQ(L"SetKernelService 1\nSetMessageProxy 1\nSetFullScreenGame 0\n", Video.TakeCalls());
    pFrame->SetFullScreen(true, 1280, 800, true);
    pFrame->SetFullScreen(true, 1024, 768, true);
    pFrame->SetFullScreen(false, 0, 0, true);
    EXPECT_EQ(L"SetFullScreenGame 1\nSetFullScreenGame 1\nSetFullScreenGame 0\n", Video.TakeCalls())
        << "the flag as asked, whatever size it got";
    pFrame->SendMessage(WM_COMMAND, IDC_FRAME_CLOSE, 0);
    PumpUntil([&] { return !IsWindow(hWnd); }, 2000);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(L"LogoutVideoSystem\n", Video.TakeCalls());
}

// ---- The kernel's frame texts bounded to their message

namespace {
class CLineSink : public CKernelSinkLog {
public:
    void Line(const std::wstring& Text) override {
        // Drops the lines for passed-on socket messages, so the cases list only what the kernel
        // did with the text. The text goes through "%s" because it could hold percent signs of its
        // own.
        if (Text.compare(0, 7, L"socket ") != 0) Record(L"%s", Text.c_str());
    }
};

// Builds a medal message: two 4-byte counts, a 2-byte text size, the text with its terminator and
// 2 closing bytes. For "ab" that is 4 + 4 + 2 + 6 + 2 = 18 bytes. A size delta of -1 or 1 makes it
// 17 or 19 while the stated text size stays 6.
kernelmsg::Body MedalNotice(DWORD dwWon, DWORD dwTotal, const std::wstring& Text, int nSizeDelta = 0) {
    kernelmsg::Body Data(10, 0);
    memcpy(&Data[0], &dwWon, 4);
    memcpy(&Data[4], &dwTotal, 4);
    // Counted in bytes with the terminator, so an empty text still gives 2.
    WORD wBytes = (WORD)((Text.size() + 1) * sizeof(wchar_t));
    memcpy(&Data[8], &wBytes, 2);
    const BYTE* p = reinterpret_cast<const BYTE*>(Text.c_str());
    Data.insert(Data.end(), p, p + wBytes);
    Data.resize(Data.size() + 2 + nSizeDelta, 0);
    return Data;
}
}  // namespace

TEST(KernelFrameTexts, MedalNoticeAndPrizeSizes) {
    CLineSink Sink;
    CClientKernel* pKernel = new CClientKernel(30);
    // The kernel reports to the local sink from here on, so it must be released before the sink
    // goes out of scope, as at the end of the test.
    ASSERT_TRUE(pKernel->InitClientKernel(L"", &Sink));
    auto Feed = [&](WORD wSub, const kernelmsg::Body& Data) {
        kernelmsg::Body Packet = kernelmsg::Relay(101, wSub, Data);
        // The outer head states the size of the whole relay packet, not that of the inner data.
        // Only the inner message is malformed in these cases, so the refusal comes from its own
        // check.
        IPC_Head Head = {IPC_VER, (WORD)Packet.size(), IPC_MAIN_RELAY, 2};
        return pKernel->OnChannelMessage(&Head, Packet.data(), (WORD)Packet.size(), nullptr);
    };
    TakeLog();
    // An empty medal text makes the kernel compose one from the counts 2 and 9. The 12 zero bytes
    // state a text size of 0, and their total would fit it, yet they are refused too: even an
    // empty text must bring its terminator, 14 bytes in all.
    struct Case {
        const char* pszName;
        WORD wSub;
        kernelmsg::Body Data;
        std::vector<std::wstring> Lines;
    } Cases[] = {
        // The text starts at offset 10, after the two counts and its size.
        {"medal text", 109, MedalNotice(2, 9, L"恭喜获得奖牌"), {L"prize 恭喜获得奖牌"}},
        {"medal empty", 109, MedalNotice(2, 9, L""), {L"prize 恭喜您获得 2 枚奖牌，目前您的奖牌总数为 9 枚"}},
        {"medal short", 109, MedalNotice(2, 9, L"ab", -1), {L"close"}},
        {"medal long", 109, MedalNotice(2, 9, L"ab", 1), {L"close"}},
        {"medal head only", 109, kernelmsg::Body(12, 0), {L"close"}},
        {"prize head cut", 112, kernelmsg::Body(17, 0), {L"close"}},
        {"prize too long", 112, kernelmsg::Body(277, 0), {L"close"}},
        {"invite unterminated", 102, kernelmsg::Body{1, 0, 'a', 0}, {L"close"}},
        {"chat short", 107, kernelmsg::Body(79, 0), {L"close"}},
    };
    for (const Case& c : Cases) {
        // The channel handler answers true for good and bad messages alike, so only the logged
        // "close" tells a refusal from a shown text.
        EXPECT_TRUE(Feed(c.wSub, c.Data)) << c.pszName;
        EXPECT_EQ(c.Lines, TakeLog()) << c.pszName;
    }
    pKernel->Release();
}

// ---- Sounds

TEST_F(GameFrame, EffectPlayersAndSoundSwitches) {
    CRecordingGame* pFrame = StartFrame();
    ASSERT_NE(nullptr, pFrame);
    wchar_t szFolder[MAX_PATH] = L"";
    ASSERT_TRUE(GetProgramFolder(szFolder, MAX_PATH));
    std::wstring Sounds = std::wstring(szFolder) + L"tablecore_sounds\\";
    // The switch is set outright because its value comes from the stored options and may have been
    // left off.
    pFrame->EnableGameSound(true);
    // Up to eight effect players, child windows 500 to 507 made on first use
    // (Wine's MCI opens only a few devices at once, so fewer may be busy);
    // a sound with every player busy plays nothing and still answers true.
    for (int i = 0; i < 9; i++) EXPECT_TRUE(pFrame->PlayMp3Sound(Sounds.c_str(), L"tune.mp3", false)) << i;
    // Control 500 is the first player's window. Finding it after the calls shows that playing
    // created it as a child of the frame.
    CWnd* pFirst = pFrame->GetDlgItem(500);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFrame->GetSafeHwnd(), ::GetParent(pFirst->GetSafeHwnd()));
    // Game sound off: the module's wave "plays" without sound.
    pFrame->EnableGameSound(false);
    EXPECT_FALSE(pFrame->IsEnableGameSound());
    // No such wave exists, so true here shows that a silent game does not even look for it. The
    // same call with sound on, two lines down, looks for it and fails.
    EXPECT_TRUE(pFrame->PlayGameSound(GetModuleHandleW(nullptr), L"NO_SUCH_WAVE"));
    pFrame->EnableGameSound(true);
    EXPECT_FALSE(pFrame->PlayGameSound(GetModuleHandleW(nullptr), L"NO_SUCH_WAVE"));
    // Background music only while its switch is on.
    pFrame->EnableBGSound(false);
    // The switch refuses the music before playback, since the same kind of call succeeds once it
    // is on.
    EXPECT_FALSE(pFrame->PlayMp3SoundBG(Sounds.c_str(), L"chime.mp3", true));
    pFrame->EnableBGSound(true);
    EXPECT_TRUE(pFrame->PlayMp3SoundBG(Sounds.c_str(), L"chime.mp3", true));
    EXPECT_TRUE(pFrame->StopMp3SoundBG());
    pFrame->EnableBGSound(false);
    // The default given is 1, so a 0 can come only from the stored value. It also shows that the
    // switch is saved at once, not when the frame closes.
    EXPECT_EQ(0u, App().GetProfileInt(L"GameOption", L"EnableBGSound", 1));
}
