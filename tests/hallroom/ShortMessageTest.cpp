// A short-message window's windowless parts: the send with its rules on an
// injected clock, and the history file in code page 936 (a byte fixture of
// three messages, the writer's records, the count in the file's tail, and
// the pages of 25 messages and of a history longer than 51 KB).
#include "RoomTestDoubles.h"
#include "hall/room/RoomChat.h"
#include "hall/room/ShortMessage.h"
#include <gtest/gtest.h>

using namespace roomtest;
using zqtest::TakeLog;

namespace {

DWORD g_dwNow = 0;
DWORD TestClock() { return g_dwNow; }

// Three messages as the file holds them in code page 936 ("甲", "乙"; the
// second has two lines).
const char kHistory936[] =
    "[\xBC\xD7] 2026/12/27 09:30:05\r\n"
    "\xC4\xE3\xBA\xC3\r\n"
    "\r\n"
    "#\xA4\xC3" "1[\xD2\xD2] 2026/12/27 09:31:00\r\n"
    "\xB5\xDA\xD2\xBB\xD0\xD0\r\n"
    "\xB5\xDA\xB6\xFE\xD0\xD0\r\n"
    "\r\n"
    "#\xA4\xC3" "2[\xBC\xD7] 2026/12/27 09:32:10\r\n"
    "\xD4\xD9\xBC\xFB\r\n"
    "\r\n"
    "#\xA4\xC3" "3";

SYSTEMTIME At(WORD wHour, WORD wMinute, WORD wSecond) { return SYSTEMTIME{2026, 12, 0, 27, wHour, wMinute, wSecond, 0}; }

const BYTE* Data(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

TEST(ShortMessageHistory, FixtureInCodePage936) {
    // The marker "#っ" has a form in this code page only.
    ASSERT_EQ(936u, GetACP());
    const std::string Fixture(kHistory936);
    std::vector<HistoryMessage> Messages = ReadHistoryMessages(Data(Fixture), Fixture.size());
    const std::vector<HistoryMessage> Expect = {
        {L"[甲] 2026/12/27 09:30:05", L"你好", L""},
        {L"[乙] 2026/12/27 09:31:00", L"第一行", L"第二行", L""},
        {L"[甲] 2026/12/27 09:32:10", L"再见", L""},
    };
    EXPECT_EQ(Expect, Messages);
    EXPECT_EQ(3u, ReadHistoryCount(Data(Fixture) + Fixture.size() - 10, 10));
    EXPECT_EQ(0u, ReadHistoryCount(Data(Fixture), 3));

    // The writer makes the same bytes, numbering from the file's count.
    std::wstring Folder = zqtest::ScratchDir(L"ShortMessageFixture");
    std::wstring Path = GetHistoryPath(Folder.c_str(), 1000, 2001, true);
    const std::wstring Tail = L"聊天记录\\1000\\2001.TXT";
    ASSERT_GE(Path.size(), Folder.size() + Tail.size());
    EXPECT_EQ(0u, Path.find(Folder));
    EXPECT_EQ(Tail, Path.substr(Path.size() - Tail.size()));
    EXPECT_EQ(std::wstring::npos, Path.find(L"\\\\"));
    ASSERT_TRUE(AppendHistoryMessage(Path, L"甲", L"你好", At(9, 30, 5)));
    std::string After1 = zqtest::ReadFileBytes(Path);
    EXPECT_EQ(std::string("#\xA4\xC3") + "1", After1.substr(After1.size() - 4));
    ASSERT_TRUE(AppendHistoryMessage(Path, L"乙", L"第一行\r\n第二行", At(9, 31, 0)));
    ASSERT_TRUE(AppendHistoryMessage(Path, L"甲", L"再见", At(9, 32, 10)));
    EXPECT_EQ(Fixture, zqtest::ReadFileBytes(Path));
    std::vector<HistoryMessage> Read;
    ASSERT_TRUE(ReadHistoryFile(Path, Read));
    EXPECT_EQ(Expect, Read);

    // A character without a form in the code page becomes "#".
    EXPECT_EQ(std::string("[a] 2026/12/27 01:02:03\r\nx#y\r\n\r\n#\xA4\xC3") + "7",
              FormatHistoryRecord(L"a", L"x\x0E01y", At(1, 2, 3), 7));
    EXPECT_FALSE(ReadHistoryFile(Folder + L"none.TXT", Read));
    EXPECT_TRUE(Read.empty());
}

// The numbers of the messages a page shows, from the "第%d条" texts.
std::vector<int> Numbers(const std::vector<std::wstring>& Lines) {
    std::vector<int> v;
    for (const std::wstring& s : Lines) {
        int n = 0;
        if (swscanf(s.c_str(), L"第%d条", &n) == 1) v.push_back(n);
    }
    return v;
}

std::vector<int> Range(int nFrom, int nTo) {
    std::vector<int> v;
    for (int i = nFrom; i <= nTo; i++) v.push_back(i);
    return v;
}

TEST(ShortMessageHistory, PagesCountFromTheNewest) {
    struct Case {
        int nMessages;
        std::string strPad;   // lengthens each text
        WORD wPages;
        std::vector<std::pair<WORD, std::vector<int>>> Pages;
    };
    const Case Cases[] = {
        {0, "", 1, {{0, {}}}},
        {1, "", 1, {{0, {1}}, {1, {}}}},
        {10, "", 1, {{0, Range(1, 10)}}},
        {25, "", 3, {{0, Range(16, 25)}, {1, Range(6, 15)}, {2, Range(1, 5)}, {3, {}}}},
        // Over 51 KB: the newest page is the end of the file.
        {300, std::string(200, 'x'), 30, {{0, Range(291, 300)}, {14, Range(151, 160)}, {29, Range(1, 10)}}},
    };
    for (const Case& c : Cases) {
        std::wstring Folder = zqtest::ScratchDir(L"ShortMessagePages");
        std::wstring Path = GetHistoryPath(Folder.c_str(), 1000, 2001, true);
        std::wstring Pad(c.strPad.begin(), c.strPad.end());
        for (int i = 1; i <= c.nMessages; i++) {
            wchar_t szText[32];
            swprintf(szText, 32, L"第%d条", i);
            ASSERT_TRUE(AppendHistoryMessage(Path, i % 2 ? L"甲" : L"乙", (szText + Pad).c_str(), At(10, 0, 0)));
        }
        std::vector<HistoryMessage> Messages;
        ReadHistoryFile(Path, Messages);
        if (c.nMessages == 300) {
            EXPECT_GT(zqtest::ReadFileBytes(Path).size(), 51200u);
            EXPECT_EQ(300u, ReadHistoryCount(Data(zqtest::ReadFileBytes(Path)) +
                                                 zqtest::ReadFileBytes(Path).size() - 10,
                                             10));
        }
        EXPECT_EQ((size_t)c.nMessages, Messages.size());
        EXPECT_EQ(c.wPages, GetHistoryPageCount(Messages.size())) << c.nMessages;
        for (const auto& Page : c.Pages)
            EXPECT_EQ(Page.second, Numbers(GetHistoryPage(Messages, Page.first)))
                << c.nMessages << " page " << Page.first;
    }
}

TEST(ShortMessageSend, RulesAndBody) {
    RoomFixture f;
    f.Come(kMyUserID, L"我");
    f.Come(2001, L"甲");
    TakeLog();
    CShortMessageSender Sender(f.Room);
    Sender.SetClock(TestClock);
    Sender.SetTarget(2001, f.User(2001));
    struct Step {
        DWORD dwNow;
        const wchar_t* pszText;
        bool bMaster;
        CShortMessageSender::enResult Result;
        const wchar_t* pszLine;
    };
    const Step Steps[] = {
        {1000, L"", false, CShortMessageSender::Empty, nullptr},
        {1000, L"你好", false, CShortMessageSender::Sent, nullptr},
        {1005, L"在吗", false, CShortMessageSender::TooFast, L"你的聊天速度太快了，请休息一会！"},
        {1005, L"在吗", true, CShortMessageSender::Sent, nullptr},
        {1013, L"a\tb", false, CShortMessageSender::Illegal, L"不能发送非法字符，发送失败！"},
        {1013, L"{\\rtf1 x}", false, CShortMessageSender::Illegal, L"不能发送非法字符，发送失败！"},
        {1013, L"第一行\r\n第二行", false, CShortMessageSender::Sent, nullptr},
    };
    for (const Step& s : Steps) {
        g_dwNow = s.dwNow;
        f.Socket.SentPackets.clear();
        LPCWSTR pszLine = L"?";
        EXPECT_EQ(s.Result, Sender.Send(s.pszText, kMyUserID, s.bMaster, 0x00FF00, &pszLine)) << s.pszText;
        EXPECT_EQ(s.pszLine != nullptr ? std::wstring(s.pszLine) : std::wstring(),
                  pszLine != nullptr ? std::wstring(pszLine) : std::wstring())
            << s.pszText;
        ASSERT_EQ(s.Result == CShortMessageSender::Sent ? 1u : 0u, f.Socket.SentPackets.size()) << s.pszText;
        if (s.Result != CShortMessageSender::Sent) continue;
        BYTE cb[SOCKET_DATA_MAX];
        WORD w = BuildPrivateMessage(kMyUserID, 2001, 0x00FF00, s.pszText, cb);
        EXPECT_EQ(std::vector<BYTE>(cb, cb + w), f.Socket.SentPackets[0].Data);
        EXPECT_EQ(ROOM_USER_PRIVATE_CHAT, f.Socket.SentPackets[0].wSub);
    }

    // The partner left: his item went to another user; the text stays.
    f.Status(2001, INVALID_TABLE, INVALID_CHAIR, USER_NONE);
    f.Come(2002, L"乙");
    g_dwNow = 2000;
    LPCWSTR pszLine = nullptr;
    EXPECT_EQ(CShortMessageSender::TargetLeft, Sender.Send(L"还在吗", kMyUserID, false, 0, &pszLine));
    EXPECT_STREQ(L"目标玩家已经离开，信息发送失败！", pszLine);
    // He is back: found again, sent on the next press.
    f.Come(2001, L"甲");
    EXPECT_EQ(CShortMessageSender::TargetFound, Sender.Send(L"还在吗", kMyUserID, false, 0, &pszLine));
    EXPECT_EQ(nullptr, pszLine);
    EXPECT_EQ(f.User(2001), Sender.GetTargetUserItem());
    EXPECT_EQ(CShortMessageSender::Sent, Sender.Send(L"还在吗", kMyUserID, false, 0, &pszLine));
}

}  // namespace
