// The award count worker against the local web site: the request with the
// scrambled user id, the reply kept as at most 15 characters, failures that
// keep the text, and the repaint of its target when done.
#include "AwardCountThread.h"
#include "webinfo/WebTestUtil.h"
#include <gtest/gtest.h>

using namespace zqtest;
using namespace webtest;

namespace {

bool RunQueue(CAwardCountThread& Thread) {
    if (!Thread.StartThead()) return false;
    return PumpUntil([&] { return !Thread.IsRuning(); }, 20000);
}

}  // namespace

// One request: the page with the user id scrambled, the reply as the text,
// and the target rectangle repainted without erasing once the worker ends.
TEST(AwardCount, RequestAndReply) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetAwardsCount.aspx\", \"body\": \"12\"}", 1),
                             L"AwardCountOne", "webinfo.py"));
    CRecordingWindow Window;
    ShowWindow(Window.Wnd()->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    DrainMessages();
    ValidateRect(Window.Wnd()->GetSafeHwnd(), nullptr);

    CAwardCountThread Thread;
    EXPECT_STREQ(L"", Thread.GetAwardsText(false));
    EXPECT_EQ(nullptr, Thread.GetAwardsText(true));
    Thread.SetInfoHost((L"127.0.0.1:" + std::to_wstring(Server.GetPort())).c_str());
    Thread.SetUserID(4321);
    Thread.SetTarget(Window.Wnd(), 2, 3, 8, 9);
    Thread.QueueRequest(AWARD_REQUEST_COUNT);
    // Waited for without pumping, so the repaint request is still pending.
    ASSERT_TRUE(Thread.StartThead());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(Thread.GetThreadHandle(), 20000));
    RECT rcUpdate = {};
    EXPECT_TRUE(GetUpdateRect(Window.Wnd()->GetSafeHwnd(), &rcUpdate, FALSE));
    EXPECT_EQ(CRect(2, 3, 8, 9), CRect(rcUpdate));
    EXPECT_TRUE(Server.WaitDone());

    std::vector<std::string> Targets = Requests(Server);
    ASSERT_EQ(1u, Targets.size()) << Server.LogText();
    EXPECT_EQ(0u, Targets[0].rfind("/GetAwardsCount.aspx?userID=", 0)) << Targets[0];
    EXPECT_EQ(L"4321", ScrambledValue(Targets[0], "userID="));
    EXPECT_STREQ(L"12", Thread.GetAwardsText(false));
}

// Requests served in order: a long reply keeps 15 characters; a server error,
// bytes that are not text and a site that is gone leave the text as it was.
TEST(AwardCount, FailuresKeepTheText) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetAwardsCount.aspx\", \"body\": \"12345678901234567890\", \"times\": 1},"
                                      "{\"path\": \"/GetAwardsCount.aspx\", \"status\": 500, \"body\": \"9\", \"times\": 1},"
                                      "{\"path\": \"/GetAwardsCount.aspx\", \"hex\": \"41812042\", \"times\": 1}",
                                      3),
                             L"AwardCountFailures", "webinfo.py"));
    CAwardCountThread Thread;
    Thread.SetInfoHost((L"http://127.0.0.1:" + std::to_wstring(Server.GetPort()) + L"/").c_str());
    Thread.SetUserID(7);
    for (int i = 0; i < 3; i++) Thread.QueueRequest(AWARD_REQUEST_COUNT);
    ASSERT_TRUE(RunQueue(Thread));
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_EQ(3u, Requests(Server).size()) << Server.LogText();
    EXPECT_STREQ(L"123456789012345", Thread.GetAwardsText(false));

    // The site is gone: the request is dropped, nothing else changes.
    Thread.QueueRequest(AWARD_REQUEST_COUNT);
    ASSERT_TRUE(RunQueue(Thread));
    EXPECT_STREQ(L"123456789012345", Thread.GetAwardsText(false));
}

// Without a queued request the worker asks nothing.
TEST(AwardCount, NothingQueuedNothingSent) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetAwardsCount.aspx\", \"body\": \"3\"}", 0, 3),
                             L"AwardCountIdle", "webinfo.py"));
    CAwardCountThread Thread;
    Thread.SetInfoHost((L"127.0.0.1:" + std::to_wstring(Server.GetPort())).c_str());
    Thread.SetUserID(99);
    ASSERT_TRUE(RunQueue(Thread));
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_TRUE(Requests(Server).empty());
    EXPECT_STREQ(L"", Thread.GetAwardsText(false));
}

// The reply bytes as the result text.
TEST(AwardCount, ReplyDecoding) {
    struct Case {
        const char* pszBytes;
        size_t cbSize;
        bool bAccepted;
        const wchar_t* pszText;
    } Cases[] = {
        {"12", 2, true, L"12"},
        {"0\r\n", 3, true, L"0\r\n"},
        {"", 0, true, L""},
        {"\xbd\xb1\xc5\xc6 5", 6, true, L"奖牌 5"},
        {"12345678901234567890", 20, true, L"123456789012345"},
        {"7\0" "8", 3, true, L"7"},
        {"A\x81 B", 4, false, L"unchanged"},
    };
    for (const Case& c : Cases) {
        wchar_t szText[16] = L"unchanged";
        EXPECT_EQ(c.bAccepted, CAwardCountThread::DecodeAwardsReply(reinterpret_cast<const BYTE*>(c.pszBytes),
                                                                    (UINT)c.cbSize, szText))
            << c.pszBytes;
        EXPECT_STREQ(c.pszText, szText) << c.pszBytes;
    }
}
