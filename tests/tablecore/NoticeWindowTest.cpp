// The broadcast window's queue and the prize tip's life with short timings,
// the prize diploma's drawing and its picture saved to a test desktop folder
// (and the failure), and their screenshots.
#include "DlgBroadcastMsg.h"
#include "DlgPrizeTip.h"
#include "PrizeDiploma.h"
#include "components/courier/HintMsgBox.h"
#include "controls/SkinResourceManager.h"
#include "support/GlassPixels.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <mutex>

using namespace zqtest;

namespace {

// What the fade thread and the window saw, in order.
class CEventLog {
public:
    void Add(const std::wstring& Line) {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        if (m_Lines.empty() || m_Lines.back() != Line) m_Lines.push_back(Line);
    }
    std::vector<std::wstring> Lines() {
        std::lock_guard<std::mutex> Lock(m_Mutex);
        return m_Lines;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::wstring> m_Lines;
};

class CRecordingBroadcast : public CDlgBroadcastMsg {
public:
    CEventLog m_Log;

protected:
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override {
        std::vector<CString> Messages = GetMessages();
        if (m_nAlpha == 255 && !Messages.empty()) m_Log.Add(L"shown " + std::wstring(Messages.front()));
        CDlgBroadcastMsg::DrawView(graphics, nWidth, nHeight);
    }
    bool MotionThreadFinished() override {
        std::vector<CString> Messages = GetMessages();
        m_Log.Add(L"faded " + std::wstring(Messages.empty() ? L"(none)" : (const wchar_t*)Messages.front()));
        return CDlgBroadcastMsg::MotionThreadFinished();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) m_Log.Add(L"destroyed");
        return CDlgBroadcastMsg::WindowProc(message, wParam, lParam);
    }
};

class CRecordingPrizeTip : public CDlgPrizeTip {
public:
    CEventLog m_Log;

protected:
    void ShowWindowFinished() override {
        m_Log.Add(L"shown " + std::to_wstring(m_nAlpha));
        CDlgPrizeTip::ShowWindowFinished();
    }
    bool MotionThreadFinished() override {
        m_Log.Add(L"thread ends");
        return CDlgPrizeTip::MotionThreadFinished();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) m_Log.Add(L"destroyed");
        return CDlgPrizeTip::WindowProc(message, wParam, lParam);
    }
};

// The message boxes' answers: each box is noted with its caption.
int AnswerBox(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption) {
    Record(L"box %s (%u s) [%s]", pszText, nSeconds, pszCaption);
    return IDOK;
}

class NoticeWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
    void SetUp() override {
        m_pfnOldHook = SetInformationAnswerHook(AnswerBox);
        TakeLog();
    }
    void TearDown() override {
        SetInformationAnswerHook(m_pfnOldHook);
        CPrizeDiploma::SetDesktopFolder(nullptr);
    }
    PFN_INFORMATION_ANSWER m_pfnOldHook = nullptr;
};

}  // namespace

// Three broadcasts in a row: each is shown whole, faded out and taken off
// the queue in its turn; the window goes after the last one.
TEST_F(NoticeWindows, BroadcastQueueShowsEachTextInTurn) {
    CRecordingBroadcast Broadcast;
    Broadcast.SetTiming(2, 40, 100);
    ASSERT_TRUE(Broadcast.CreateNotice(nullptr));
    Broadcast.SetTextPosition(5, 30, 480);
    Broadcast.ShowMessage(L"系统公告：第一条");
    Broadcast.PlaceWindow();
    Broadcast.ShowMessage(L"系统公告：第二条");
    Broadcast.ShowMessage(L"系统公告：第三条");
    EXPECT_EQ(3u, Broadcast.GetMessages().size());
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.GetSafeHwnd() == nullptr; }, 30000));
    EXPECT_EQ((std::vector<std::wstring>{L"shown 系统公告：第一条", L"faded 系统公告：第一条",
                                         L"shown 系统公告：第二条", L"faded 系统公告：第二条",
                                         L"shown 系统公告：第三条", L"faded 系统公告：第三条", L"destroyed"}),
              Broadcast.m_Log.Lines());
    EXPECT_TRUE(Broadcast.GetMessages().empty());

    // The next broadcast makes the window again.
    ASSERT_TRUE(Broadcast.CreateNotice(nullptr));
    Broadcast.ShowMessage(L"再来一条");
    Broadcast.PlaceWindow();
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.GetSafeHwnd() == nullptr; }, 30000));
    std::vector<std::wstring> Lines = Broadcast.m_Log.Lines();
    EXPECT_EQ((std::vector<std::wstring>{L"shown 再来一条", L"faded 再来一条", L"destroyed"}),
              std::vector<std::wstring>(Lines.end() - 3, Lines.end()));
}

// A text that arrives while the window fades another one out waits its turn.
TEST_F(NoticeWindows, BroadcastQueuedDuringFadeIsShown) {
    CRecordingBroadcast Broadcast;
    Broadcast.SetTiming(2, 10, 100);
    ASSERT_TRUE(Broadcast.CreateNotice(nullptr));
    Broadcast.SetTextPosition(5, 30, 480);
    Broadcast.ShowMessage(L"甲");
    Broadcast.PlaceWindow();
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.m_nAlpha == 255; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.m_nAlpha < 128; }, 10000));
    Broadcast.ShowMessage(L"乙");
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.GetSafeHwnd() == nullptr; }, 30000));
    EXPECT_EQ((std::vector<std::wstring>{L"shown 甲", L"faded 甲", L"shown 乙", L"faded 乙", L"destroyed"}),
              Broadcast.m_Log.Lines());
}

// The window's rectangle: the text's lines at the frame's width, 15 pixels
// more, moved by (x, y + 5); a taller text grows it, a shorter keeps it; a
// null text is refused.
TEST_F(NoticeWindows, BroadcastRectangleGrowsToTheLargestText) {
    CDlgBroadcastMsg Broadcast;
    Broadcast.SetTextPosition(5, 30, 300);
    EXPECT_EQ(CRect(0, 0, 300, 0), Broadcast.GetWindowRectInFrame());
    Broadcast.ShowMessage(L"短消息");
    CRect rcShort = Broadcast.GetWindowRectInFrame();
    EXPECT_EQ(5, rcShort.left);
    EXPECT_EQ(35, rcShort.top);
    EXPECT_EQ(300, rcShort.Width());
    EXPECT_GT(rcShort.Height(), 15 + 8);
    EXPECT_LT(rcShort.Height(), 15 + 40);

    std::wstring Long;
    for (int i = 0; i < 12; i++) Long += L"这是一条很长的系统广播消息，";
    Broadcast.ShowMessage(Long.c_str());
    CRect rcLong = Broadcast.GetWindowRectInFrame();
    EXPECT_EQ(300, rcLong.Width());
    EXPECT_GT(rcLong.Height(), 2 * (rcShort.Height() - 15));

    Broadcast.ShowMessage(L"短");
    EXPECT_EQ(rcLong, Broadcast.GetWindowRectInFrame());
    Broadcast.ShowMessage(nullptr);
    EXPECT_EQ(3u, Broadcast.GetMessages().size());
}

// The prize tip: the background's size at its place, one fade in without
// hold or fade out, then it goes after its stay.
TEST_F(NoticeWindows, PrizeTipFadesInAndGoes) {
    CRecordingPrizeTip Tip;
    Tip.SetTiming(2, 60);
    ASSERT_TRUE(Tip.CreateNotice(nullptr));
    Tip.SetPosition(159, 260);
    EXPECT_EQ(CRect(159, 260, 159 + 224, 260 + 81), Tip.GetWindowRectInFrame());
    Tip.ShowMessage(L"恭喜您获得 100 金币");
    EXPECT_EQ(0, Tip.m_nHoldTime);
    EXPECT_EQ(50, Tip.m_nAlphaStep);
    EXPECT_FALSE(Tip.m_bFadeOut);
    Tip.PlaceWindow();
    CRect rcWindow;
    Tip.GetWindowRect(&rcWindow);
    EXPECT_EQ(CSize(224, 81), rcWindow.Size());
    ASSERT_TRUE(PumpUntil([&] { return Tip.GetSafeHwnd() == nullptr; }, 20000));
    EXPECT_EQ((std::vector<std::wstring>{L"shown 255", L"thread ends", L"destroyed"}), Tip.m_Log.Lines());
    Tip.ShowMessage(nullptr);
    EXPECT_STREQ(L"恭喜您获得 100 金币", Tip.GetMessage());
}

// Screenshots of the broadcast and the prize tip, fully shown.
TEST_F(NoticeWindows, BroadcastAndPrizeTipScreenshots) {
    CDlgBroadcastMsg Broadcast;
    Broadcast.SetTiming(2, 20000, 100);
    ASSERT_TRUE(Broadcast.CreateNotice(nullptr));
    Broadcast.SetTextPosition(5, 30, 480);
    Broadcast.ShowMessage(L"系统公告：今晚八点举行斗地主锦标赛，冠军奖励 10000 金币，欢迎报名参加！");
    Broadcast.PlaceWindow();
    ASSERT_TRUE(PumpUntil([&] { return Broadcast.m_nAlpha == 255; }, 10000));
    Broadcast.Refresh();
    CRect rcBroadcast;
    Broadcast.GetClientRect(&rcBroadcast);
    EXPECT_GT(ComposedOverBackground(Broadcast, rcBroadcast), 100);
    EXPECT_FALSE(SaveBitmapShot(Broadcast.m_hDIBSection, L"tablecore_broadcast").empty());

    CDlgPrizeTip Tip;
    Tip.SetTiming(2, 20000);
    ASSERT_TRUE(Tip.CreateNotice(nullptr));
    Tip.SetPosition(100, 100);
    Tip.ShowMessage(L"恭喜您获得 100 金币");
    Tip.PlaceWindow();
    ASSERT_TRUE(PumpUntil([&] { return Tip.m_nAlpha == 255; }, 10000));
    EXPECT_GT(ComposedOverBackground(Tip, CRect(58, 10, 224, 30)), 20);
    EXPECT_EQ(0, ComposedOverBackground(Tip, CRect(0, 40, 224, 81)));
    EXPECT_FALSE(SaveBitmapShot(Tip.m_hDIBSection, L"tablecore_prize_tip").empty());
}

// The prize lines: only the values that are not 0, from y 127 in steps of
// 20; a free prize text replaces them.
TEST_F(NoticeWindows, DiplomaDrawsOnlyTheGivenPrizes) {
    struct Case {
        DWORD dwMedal, dwGold, dwExperience;
        const wchar_t* pszText;
        int nLines;   // prize lines drawn
    } Cases[] = {
        {0, 500, 0, L"", 1},
        {3, 500, 20, L"", 3},
        {3, 0, 20, L"", 2},
        {0, 0, 0, L"", 0},
    };
    for (const Case& c : Cases) {
        CPrizeDiploma Diploma;
        ASSERT_TRUE(Diploma.CreateNotice(nullptr, nullptr));
        Diploma.SetMatchName(L"周末赛");
        Diploma.SetPrizeInfo(L"玩家一", 2, c.dwMedal, c.dwGold, c.dwExperience, 0, c.pszText);
        for (int k = 0; k < 3; k++) {
            const int nTop = 127 + 20 * k;
            const int nDiffer = ComposedOverBackground(Diploma, CRect(140, nTop - 3, 260, nTop + 15));
            if (k < c.nLines)
                EXPECT_GT(nDiffer, 10) << "line " << k << " of " << c.nLines;
            else
                EXPECT_EQ(0, nDiffer) << "line " << k << " of " << c.nLines;
        }
        // Nothing of a championship line without championships.
        EXPECT_EQ(0, ComposedOverBackground(Diploma, CRect(79, 200, 432, 214)));
    }
}

// Saving: the picture goes to the desktop folder under the time, the match
// name made a safe file name and the rank, is the diploma without its
// button strip, and the saved message follows; saving twice in one second
// writes the same file.
TEST_F(NoticeWindows, DiplomaSavedOnTheDesktop) {
    std::wstring Desktop = ScratchDir(L"DiplomaDesktop");
    CPrizeDiploma::SetDesktopFolder(Desktop.c_str());
    SYSTEMTIME Time = {};
    Time.wYear = 2026;
    Time.wMonth = 3;
    Time.wDay = 7;
    Time.wHour = 20;
    Time.wMinute = 5;
    Time.wSecond = 9;
    std::wstring Expected = Desktop + L"\\2026年3月7日20时5分9秒_春季_赛__决赛第1名.png";
    for (int nTurn = 0; nTurn < 2; nTurn++) {
        CPrizeDiploma Diploma;
        ASSERT_TRUE(Diploma.CreateNotice(nullptr, nullptr));
        Diploma.SetMatchName(L"春季/赛:\\决赛");
        Diploma.SetPrizeInfo(L"玩家一", 1, 5, 1000, 30, 2, L"");
        Diploma.SetPrizeTime(Time);
        Diploma.ShowWindow(SW_SHOW);
        EXPECT_STREQ(Expected.c_str(), Diploma.GetSavePath());
        if (nTurn == 0) {
            Diploma.Refresh();
            EXPECT_FALSE(SaveBitmapShot(Diploma.m_hDIBSection, L"tablecore_prize_diploma").empty());
        }
        SendMessageW(Diploma.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1116, BN_CLICKED),
                     (LPARAM)GetDlgItem(Diploma.GetSafeHwnd(), 1116));
        EXPECT_EQ(nullptr, Diploma.GetSafeHwnd());
        EXPECT_EQ((std::vector<std::wstring>{L"box 成功保存在桌面上 (15 s) [春季/赛:\\决赛]"}), TakeLog());
    }
    WIN32_FIND_DATAW Found;
    int nFiles = 0;
    HANDLE hFind = FindFirstFileW((Desktop + L"\\*.png").c_str(), &Found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do nFiles++;
        while (FindNextFileW(hFind, &Found));
        FindClose(hFind);
    }
    EXPECT_EQ(1, nFiles);
    std::string Bytes = ReadFileBytes(Expected);
    ASSERT_GT(Bytes.size(), 33u);
    EXPECT_EQ(std::string("\x89PNG", 4), Bytes.substr(0, 4));
    auto Be32 = [&](size_t at) {
        return ((DWORD)(BYTE)Bytes[at] << 24) | ((DWORD)(BYTE)Bytes[at + 1] << 16) | ((DWORD)(BYTE)Bytes[at + 2] << 8) |
               (DWORD)(BYTE)Bytes[at + 3];
    };
    EXPECT_EQ(432u, Be32(16));
    EXPECT_EQ(367u - 52u, Be32(20));
}

// A picture that cannot be written is told as such, never as saved, and the
// diploma stays for another try.
TEST_F(NoticeWindows, DiplomaSaveFailureIsTold) {
    std::wstring Missing = ScratchDir(L"DiplomaNoDesktop") + L"\\not-there";
    CPrizeDiploma::SetDesktopFolder(Missing.c_str());
    CPrizeDiploma Diploma;
    ASSERT_TRUE(Diploma.CreateNotice(nullptr, nullptr));
    Diploma.SetMatchName(L"周末赛");
    Diploma.SetPrizeInfo(L"玩家一", 0, 0, 100, 0, 0, L"");
    EXPECT_FALSE(Diploma.SaveDiploma());
    EXPECT_NE(nullptr, Diploma.GetSafeHwnd());
    EXPECT_EQ((std::vector<std::wstring>{L"box 保存失败，奖状没有保存到桌面上 (15 s) [周末赛]"}), TakeLog());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Missing.c_str()));
}

// Match names as file name parts.
TEST(PrizeDiplomaName, SafeFileName) {
    struct Case {
        const wchar_t* pszName;
        const wchar_t* pszSafe;
    } Cases[] = {
        {L"周末赛", L"周末赛"},
        {L"..\\..\\Windows", L".._.._Windows"},
        {L"a/b:c*d?e\"f<g>h|i", L"a_b_c_d_e_f_g_h_i"},
        {L"tab\there\r\n", L"tab_here__"},
        {L"决赛. . ", L"决赛"},
        {L"", L""},
    };
    for (const Case& c : Cases) EXPECT_STREQ(c.pszSafe, CPrizeDiploma::SafeFileName(c.pszName)) << c.pszName;
}
