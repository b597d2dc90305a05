// The phrase voice popup: its list from "PhraseVoice.ini", paging, the
// clicked index handed to the sink and the click pause, the voice chosen by
// gender and played to its end notice on the test desktop's MP3 player, the
// refused indices, the failure box through the message-box seam, and a
// screenshot of the popup.
#include "PhraseVoice.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <vector>
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "support/AssertLines.h"
#include "support/TestSupport.h"

using zqtest::Record;
using zqtest::TakeLog;

namespace {

const DWORD WAIT_MS = 20000;  // a bound for a hung device, never a pace
typedef std::vector<std::wstring> Lines;

// The mahjong client's layout, on the pictures of PhraseVoiceArt.py.
tagPhraseVoiceParam MahjongParam() {
    return tagPhraseVoiceParam{265, 266, 267, L"LINE", 10, 7, 38, 10, 10, 0x80BBF5};
}
const int ROW_HEIGHT = 22;
POINT RowPoint(int nRow) { return POINT{40, 7 + nRow * ROW_HEIGHT + ROW_HEIGHT / 2}; }

std::wstring PhraseFolder() {
    WCHAR szProgram[MAX_PATH] = L"";
    GetPhraseProgramPath(szProgram, MAX_PATH);
    return std::wstring(szProgram) + L"\\Phrase\\";
}

// A UTF-16 "PhraseVoice.ini" of n phrases "短语 i" with voices girl<i>.mp3
// and boy<i>.mp3.
void WritePhraseFile(int nCount, const std::wstring& extra = L"") {
    std::wstring text = L"\xFEFF[PhraseInfo]\r\nCount=" + std::to_wstring(nCount) + L"\r\n";
    for (int i = 0; i < nCount; i++) {
        std::wstring n = std::to_wstring(i);
        text += L"[Phrase" + n + L"]\r\nPhrase=短语 " + n + L"\r\nSoundGirl=girl" + n + L".mp3\r\nSoundBoy=boy" +
                n + L".mp3\r\n";
    }
    text += extra;
    std::wstring folder = PhraseFolder();
    CreateDirectoryW(folder.substr(0, folder.size() - 8).c_str(), nullptr);  // without "\Phrase\"
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE hFile = CreateFileW((PhraseFolder() + L"PhraseVoice.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD dwWritten = 0;
    WriteFile(hFile, text.data(), (DWORD)(text.size() * sizeof(wchar_t)), &dwWritten, nullptr);
    CloseHandle(hFile);
}

// The player the frame lends: notes each notice and whether the device is
// still open after it.
class NoticePlayer : public CAudioPlayer {
public:
    std::vector<std::wstring> Notices;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != MM_MCINOTIFY) return CAudioPlayer::WindowProc(message, wParam, lParam);
        LRESULT result = CAudioPlayer::WindowProc(message, wParam, lParam);
        Notices.push_back(std::wstring(wParam == MCI_NOTIFY_SUCCESSFUL ? L"successful" : L"other") +
                          (GetDeviceType() != 0 ? L", kept" : L", closed"));
        return result;
    }
};

// The game frame dialog as the popup sees it: a window, the chat's system
// lines and one effect player.
class FakeFrame : public CWnd {
public:
    NoticePlayer Player;
    bool bLendPlayer = true;

    bool Make() {
        if (!CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, 100, 100, 600, 500, nullptr, nullptr)) return false;
        return Player.CreateEx(0, nullptr, L"player", WS_CHILD, 0, 0, 1, 1, m_hWnd, (HMENU)500) != FALSE;
    }
    CGameFrameDlg* AsFrame() { return reinterpret_cast<CGameFrameDlg*>(this); }
    static FakeFrame* From(CGameFrameDlg* p) { return reinterpret_cast<FakeFrame*>(p); }

    static CWnd* Window(CGameFrameDlg* p) { return From(p); }
    static void SystemString(CGameFrameDlg*, const wchar_t* pszString) { Record(L"system %s", pszString); }
    static CAudioPlayer* AudioPlayer(CGameFrameDlg* p, const wchar_t* pszName) {
        Record(L"player %s", pszName);
        return From(p)->bLendPlayer ? &From(p)->Player : nullptr;
    }
};

class RecordingSink : public IPhraseVoiceSink {
public:
    void OnPhraseSelected(int nIndex) override { Record(L"selected %d", nIndex); }
};

time_t g_tmNow = 1000;
time_t TestClock() { return g_tmNow; }

int AnswerBox(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t*) {
    Record(L"box %s (%u s, type %u)", pszText, nSeconds, uType);
    return IDOK;
}

class PhraseVoiceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
    void SetUp() override {
        ASSERT_TRUE(m_Frame.Make());
        // the desktop's activation of the new frame first, so that it takes
        // no focus from the popup later
        HWND hFrame = m_Frame.GetSafeHwnd();
        zqtest::PumpUntil([&] { return ::GetForegroundWindow() == hFrame && ::GetFocus() == hFrame; }, 3000);
        m_OldCalls = SetPhraseFrameCalls({&FakeFrame::Window, &FakeFrame::SystemString, &FakeFrame::AudioPlayer});
        m_pfnOldClock = SetPhraseVoiceClock(TestClock);
        m_pfnOldHook = SetInformationAnswerHook(AnswerBox);
        g_tmNow += 100;  // clear of the last test's clicks
        zqtest::ScratchLogFolder(L"PhraseVoice");
        m_pVoice = static_cast<IPhraseVoice*>(CreatePhraseVoice(IID_IPhraseVoice, VER_IPhraseVoice));
        ASSERT_NE(nullptr, m_pVoice);
        m_pVoice->SetPhraseSink(&m_Sink);
        TakeLog();
    }
    void TearDown() override {
        if (m_pVoice != nullptr) m_pVoice->Release();
        SetPhraseFrameCalls(m_OldCalls);
        SetPhraseVoiceClock(m_pfnOldClock);
        SetInformationAnswerHook(m_pfnOldHook);
        m_Frame.Player.Close();
        m_Frame.DestroyWindow();
        DeleteFileW((PhraseFolder() + L"PhraseVoice.ini").c_str());
    }
    void Create(tagPhraseVoiceParam Param = MahjongParam()) { m_pVoice->CreateControl(&Param, m_Frame.AsFrame()); }
    CPhraseVoice* Popup() { return static_cast<CPhraseVoice*>(m_pVoice); }
    HWND Window() { return Popup()->GetSafeHwnd(); }
    bool Visible() { return Window() != nullptr && ::IsWindowVisible(Window()); }
    bool Enabled(UINT uID) { return ::IsWindowEnabled(::GetDlgItem(Window(), uID)) != FALSE; }
    void Click(POINT pt) { ::SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }
    void Page(UINT uID) { ::SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)::GetDlgItem(Window(), uID)); }

    FakeFrame m_Frame;
    RecordingSink m_Sink;
    IPhraseVoice* m_pVoice = nullptr;
    tagPhraseFrameCalls m_OldCalls = {};
    PFN_PHRASE_CLOCK m_pfnOldClock = nullptr;
    PFN_INFORMATION_ANSWER m_pfnOldHook = nullptr;
};

TEST_F(PhraseVoiceTest, FactoryAnswersByVersion) {
    EXPECT_EQ(static_cast<void*>(m_pVoice), m_pVoice->QueryInterface(IID_IPhraseVoice, 0x01010000));
    EXPECT_NE(nullptr, m_pVoice->QueryInterface(IID_IZQUnknown, VER_IZQUnknown));
    EXPECT_EQ(nullptr, m_pVoice->QueryInterface(IID_IPhraseVoice, 0x01020100));
    EXPECT_EQ(nullptr, CreatePhraseVoice(IID_IPhraseVoice, 0x01020100));
    EXPECT_EQ(nullptr, CreatePhraseVoice(IID_IZQUnknown, 0x02010100));
}

// The list from the file: texts by index, copies into a buffer, nothing
// before loading or past the end, and one load only.
TEST_F(PhraseVoiceTest, ListComesFromThePhraseFile) {
    WritePhraseFile(3);
    EXPECT_EQ(nullptr, m_pVoice->GetPhraseText(0, nullptr, 0));
    Create();
    ASSERT_EQ(3, Popup()->GetPhraseCount());
    for (int i = 0; i < 3; i++) EXPECT_STREQ((L"短语 " + std::to_wstring(i)).c_str(), m_pVoice->GetPhraseText(i, nullptr, 0));
    wchar_t szBuffer[4] = L"xxx";
    EXPECT_STREQ(L"短语 2", m_pVoice->GetPhraseText(2, szBuffer, 4));
    EXPECT_STREQ(L"短语 ", szBuffer);
    for (int nIndex : {3, -1, INT_MIN}) EXPECT_EQ(nullptr, m_pVoice->GetPhraseText(nIndex, szBuffer, 4)) << nIndex;
    WritePhraseFile(7);
    Create();
    EXPECT_EQ(3, Popup()->GetPhraseCount()) << "the file is read once";
}

TEST_F(PhraseVoiceTest, MissingOrNegativeCountGivesNoPhrases) {
    for (const wchar_t* pszCount : {L"", L"-1"}) {
        DeleteFileW((PhraseFolder() + L"PhraseVoice.ini").c_str());
        if (*pszCount != 0) WritePhraseFile(0, std::wstring(L"[PhraseInfo]\r\nCount=") + pszCount + L"\r\n");
        CPhraseVoice Voice;
        tagPhraseVoiceParam Param = MahjongParam();
        Voice.CreateControl(&Param, m_Frame.AsFrame());
        EXPECT_TRUE(Voice.IsLoaded());
        EXPECT_EQ(0, Voice.GetPhraseCount()) << pszCount;
        EXPECT_EQ(nullptr, Voice.GetPhraseText(0, nullptr, 0));
    }
}

// Pages of ten: the buttons' states at each step and the phrase a click on
// the first row picks there.
TEST_F(PhraseVoiceTest, PagesOfTenRows) {
    struct Step {
        UINT uButton;  // 0: none pressed
        bool bUp, bDown;
        int nFirstRow;
    };
    struct Case {
        int nCount;
        std::vector<Step> Steps;
    };
    const Case Cases[] = {
        {3, {{0, false, false, 0}}},
        {25,
         {{0, false, true, 0},
          {IDC_PHRASE_PAGE_DOWN, true, true, 10},
          {IDC_PHRASE_PAGE_DOWN, true, false, 20},
          {IDC_PHRASE_PAGE_UP, true, true, 10},
          {IDC_PHRASE_PAGE_UP, false, true, 0}}},
    };
    for (const Case& c : Cases) {
        WritePhraseFile(c.nCount);
        CPhraseVoice Voice;
        tagPhraseVoiceParam Param = MahjongParam();
        Voice.CreateControl(&Param, m_Frame.AsFrame());
        Voice.SetPhraseSink(&m_Sink);
        Voice.ShowControl();
        HWND hWnd = Voice.GetSafeHwnd();
        ASSERT_NE(nullptr, hWnd);
        for (const Step& s : c.Steps) {
            if (s.uButton != 0)
                ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(s.uButton, BN_CLICKED), (LPARAM)::GetDlgItem(hWnd, s.uButton));
            EXPECT_EQ(s.bUp, ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_PHRASE_PAGE_UP)) != FALSE) << c.nCount;
            EXPECT_EQ(s.bDown, ::IsWindowEnabled(::GetDlgItem(hWnd, IDC_PHRASE_PAGE_DOWN)) != FALSE) << c.nCount;
            g_tmNow += 11;
            TakeLog();
            POINT pt = RowPoint(0);
            ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            EXPECT_EQ(Lines({L"selected " + std::to_wstring(s.nFirstRow)}), TakeLog()) << c.nCount;
            Voice.ShowControl();
        }
    }
}

// A pick goes to the sink and hides the popup; a click within ten seconds
// of the last one writes the speed line instead; a click on empty space
// keeps the popup but starts the pause too; rows past the list pick nothing.
TEST_F(PhraseVoiceTest, ClicksPickAndWait) {
    WritePhraseFile(3);
    Create();
    m_pVoice->ShowControl();
    ASSERT_TRUE(Visible());
    struct Step {
        int nAdvance;   // seconds since the step before
        POINT pt;
        Lines Log;
        bool bVisible;  // after the click
    };
    const Step Steps[] = {
        {0, RowPoint(2), {L"selected 2"}, false},
        {5, RowPoint(1), {L"system 您的聊天速度太快了，请休息一会！"}, false},
        {6, RowPoint(1), {L"selected 1"}, false},
        {11, RowPoint(3), {}, true},  // below the last phrase
        {10, RowPoint(0), {L"system 您的聊天速度太快了，请休息一会！"}, false},
        {11, POINT{5, 20}, {}, true},  // in the margin
        {11, POINT{40, 3}, {}, true},  // above the rows
        {11, RowPoint(0), {L"selected 0"}, false},
    };
    for (size_t i = 0; i < sizeof(Steps) / sizeof(Steps[0]); i++) {
        const Step& s = Steps[i];
        m_pVoice->ShowControl();
        g_tmNow += s.nAdvance;
        TakeLog();
        Click(s.pt);
        EXPECT_EQ(s.Log, TakeLog()) << "step " << i;
        EXPECT_EQ(s.bVisible, Visible()) << "step " << i;
    }
}

// The pause holds across every popup of the process.
TEST_F(PhraseVoiceTest, PauseIsSharedByAllPopups) {
    WritePhraseFile(3);
    Create();
    CPhraseVoice Other;
    tagPhraseVoiceParam Param = MahjongParam();
    Other.CreateControl(&Param, m_Frame.AsFrame());
    Other.SetPhraseSink(&m_Sink);
    m_pVoice->ShowControl();
    Click(RowPoint(0));
    Other.ShowControl();
    g_tmNow += 3;
    POINT pt = RowPoint(1);
    ::SendMessageW(Other.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(Lines({L"selected 0", L"system 您的聊天速度太快了，请休息一会！"}), TakeLog());
}

// The popup goes when the focus leaves it and its children.
TEST_F(PhraseVoiceTest, HidesWhenTheFocusLeaves) {
    WritePhraseFile(25);
    Create();
    m_pVoice->ShowControl();
    ASSERT_TRUE(Visible());
    ::SetFocus(::GetDlgItem(Window(), IDC_PHRASE_PAGE_DOWN));
    EXPECT_TRUE(Visible()) << "a page button is its own";
    ::SetFocus(Window());
    EXPECT_TRUE(Visible());
    m_Frame.SetFocus();
    EXPECT_FALSE(Visible());
}

// Bottom-left corner at the given point, also when moved after it shows.
TEST_F(PhraseVoiceTest, PlacedByItsBottomLeftCorner) {
    WritePhraseFile(3);
    Create();
    m_pVoice->MoveControl(150, 420);
    m_pVoice->ShowControl();
    CRect rc;
    ::GetWindowRect(Window(), &rc);
    EXPECT_EQ(CRect(150, 420 - 265, 350, 420), rc);
    m_pVoice->SetControlPos(60, 300);
    ::GetWindowRect(Window(), &rc);
    EXPECT_EQ(CRect(60, 300 - 265, 260, 300), rc);
}

// The demo voices: the girl's for gender 1, the boy's for 0 and 2, each
// played once to its end notice.
TEST_F(PhraseVoiceTest, DemoVoiceChosenByGenderPlaysToItsEnd) {
    ASSERT_TRUE(zqtest::CopyFiles(zqtest::BinDir() + L"TileClient\\Phrase", PhraseFolder(), L"*"));
    Create();
    ASSERT_EQ(12, Popup()->GetPhraseCount());
    EXPECT_STREQ(L"大家好，很高兴见到各位！", m_pVoice->GetPhraseText(0, nullptr, 0));
    const struct {
        BYTE cbGender;
        const wchar_t* pszFile;
    } Cases[] = {{1, L"Girl10.mp3"}, {0, L"Boy10.mp3"}, {2, L"Boy10.mp3"}};
    for (const auto& c : Cases) {
        m_Frame.Player.Notices.clear();
        m_pVoice->PlayPhraseVoice(2, 10, c.cbGender);  // the shortest phrase
        const std::wstring path = PhraseFolder() + c.pszFile;
        EXPECT_EQ(Lines({L"player " + path}), TakeLog()) << c.cbGender;
        EXPECT_EQ(path, m_Frame.Player.GetAudioName());
        ASSERT_TRUE(zqtest::PumpUntil([&] { return m_Frame.Player.GetDeviceType() == 0; }, WAIT_MS)) << c.cbGender;
        // Wine's MP3 device may tell its end while it still reads as playing;
        // the player then closes it on its own recheck.
        ASSERT_EQ(1u, m_Frame.Player.Notices.size()) << c.cbGender;
        EXPECT_TRUE(m_Frame.Player.Notices[0] == L"successful, closed" ||
                    m_Frame.Player.Notices[0] == L"successful, kept")
            << c.cbGender;
    }
    for (int i = 0; i < 12; i++) {
        WCHAR szPath[MAX_PATH];
        for (const wchar_t* pszVoice : {L"Girl", L"Boy"}) {
            _snwprintf(szPath, MAX_PATH, L"%s%s%02d.mp3", PhraseFolder().c_str(), pszVoice, i);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(szPath)) << i;
        }
    }
}

// Indices from the server outside the list, negative ones included, play
// nothing and leave one assertion line each; the no-chair value and a call
// before loading are ignored quietly; a frame without a free player is no
// fault.
TEST_F(PhraseVoiceTest, RefusesIndicesOutsideTheList) {
    WritePhraseFile(3);
    m_pVoice->PlayPhraseVoice(1, 0, 1);
    EXPECT_EQ(Lines(), TakeLog());
    Create();
    zqtest::TakeAssertLines();
    for (int nIndex : {-1, INT_MIN, 3, 4, INT_MAX}) {
        m_pVoice->PlayPhraseVoice(1, nIndex, 1);
        EXPECT_EQ(Lines(), TakeLog()) << nIndex;
        std::vector<std::string> lines = zqtest::TakeAssertLines();
        ASSERT_EQ(1u, lines.size()) << nIndex;
        EXPECT_NE(std::string::npos, lines[0].find("PhraseVoice")) << lines[0];
    }
    m_pVoice->PlayPhraseVoice(0xFFFF, 1, 1);
    EXPECT_EQ(Lines(), TakeLog());
    EXPECT_TRUE(zqtest::TakeAssertLines().empty());
    m_Frame.bLendPlayer = false;
    m_pVoice->PlayPhraseVoice(1, 2, 0);
    EXPECT_EQ(Lines({L"player " + PhraseFolder() + L"boy2.mp3"}), TakeLog());
}

// A picture the program lacks: the failure box, answered through the seam;
// the popup stays unusable, and asks no more.
TEST_F(PhraseVoiceTest, MissingPictureShowsTheFailureBox) {
    WritePhraseFile(3);
    struct Case {
        const char* pszWhat;
        tagPhraseVoiceParam Param;
    };
    tagPhraseVoiceParam NoBack = MahjongParam(), NoLine = MahjongParam(), NoButton = MahjongParam();
    NoBack.uBackImageID = 999;
    NoLine.pszLineImage = L"NO_LINE";
    NoButton.uPageDownImageID = 998;
    for (const Case& c : {Case{"background", NoBack}, Case{"highlight", NoLine}, Case{"button", NoButton}}) {
        CPhraseVoice Voice;
        Voice.CreateControl(&c.Param, m_Frame.AsFrame());
        Voice.ShowControl();
        EXPECT_EQ(Lines({L"box 抱歉，短语语音控件初始化失败！ (0 s, type 15)"}), TakeLog()) << c.pszWhat;
        EXPECT_FALSE(Voice.IsLoaded()) << c.pszWhat;
        EXPECT_EQ(nullptr, Voice.GetSafeHwnd()) << c.pszWhat;
        Voice.ShowControl();
        EXPECT_EQ(Lines(), TakeLog()) << c.pszWhat;
        EXPECT_EQ(nullptr, Voice.GetPhraseText(0, nullptr, 0)) << c.pszWhat;
    }
}

// The popup over a game's frame with the demo phrases, the second row under
// the cursor.
TEST_F(PhraseVoiceTest, Screenshot) {
    ASSERT_TRUE(zqtest::CopyFiles(zqtest::BinDir() + L"TileClient\\Phrase", PhraseFolder(), L"*.ini"));
    tagPhraseVoiceParam Param = MahjongParam();
    Param.nTransparency = 0;
    Create(Param);
    m_pVoice->MoveControl(160, 400);
    m_pVoice->ShowControl();
    POINT pt = RowPoint(1);
    ::SendMessageW(Window(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ::UpdateWindow(Window());  // no pumping: the desktop may still hand the focus back to the frame
    ASSERT_TRUE(Visible());
    zqtest::Capture Pixels(Window());
    // past the texts' ends: the highlight on the second row only
    auto Light = [&](int y) {
        COLORREF cr = Pixels.At(189, y);
        return GetRValue(cr) + GetGValue(cr) + GetBValue(cr);
    };
    EXPECT_GT(Light(7 + ROW_HEIGHT + 2), Light(7 + 2) + 60);
    EXPECT_GT(Light(7 + ROW_HEIGHT + 2), Light(7 + 2 * ROW_HEIGHT + 2) + 60);
    EXPECT_FALSE(zqtest::SaveClientShot(Window(), L"tablecore_phrase_voice").empty());
}

}  // namespace
