// CWebInfoThread and CGlobalUnits::PostWebInfoRequest against the local web site.
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/WebInfoThread.h"
#include "shared/baselib/BaseLib.h"
#include "WebTestUtil.h"
#include <gtest/gtest.h>

using namespace zqtest;
using namespace webtest;

namespace {

// The user id a query carries after "userID=".
std::wstring UserIdOf(const std::string& Target) { return ScrambledValue(Target, "userID="); }

// A worker of its own on the site's port, telling the window.
void Prepare(CWebInfoThread& Thread, const CScriptedServer& Server, CRecordingWindow& Window, DWORD dwUserID = 0) {
    tagWebInfoQuery Query = {};
    _snwprintf(Query.szInfoHost, 127, L"http://127.0.0.1:%d/", (int)Server.GetPort());
    Query.dwUserID = dwUserID;
    Thread.SetQueryInfo(Query);
    Thread.SetNotify(Window.Wnd(), WM_WEB_INFO_RESULT);
    TakeLog();
}

std::string WithoutUserId(const std::string& Target) {
    size_t nAt = Target.find("userID=");
    return nAt == std::string::npos ? Target : Target.substr(0, nAt + 7);
}

bool WaitIdle(CWebInfoThread& Thread) {
    return PumpUntil([&] { return !Thread.IsRuning(); }, 20000);
}

void WriteText(const std::wstring& Path, const char* pszText) {
    FILE* pFile = _wfopen(Path.c_str(), L"wb");
    ASSERT_NE(nullptr, pFile);
    fputs(pszText, pFile);
    fclose(pFile);
}

}  // namespace

// After logon the lobby asks for 1, 0, 2, 3 with the hosts of ServerInfo.ini
// and the station of StationInfo.ini: each page with its query, each result
// posted to the window with its code; the winner list keeps 1023 bytes, the
// short-message count 15 characters; a 404 is no result and is posted as a
// failure.
TEST(WebInfoThread, LogonRequests) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetSystemMessageLobby.aspx\", \"body\": \"6:1,abcdef4:2,wxyz\"},"
                                      "{\"path\": \"/GetWinnerList.aspx\", \"body\": \"" + std::string(1500, 'w') +
                                          "\"},"
                                          "{\"path\": \"/GetShortMessageCount.aspx\", \"body\": \"12345678901234567890\"},"
                                          "{\"path\": \"/GetAwardsCount.aspx\", \"status\": 404, \"body\": \"7\"}",
                                      4),
                             L"WebInfoLogon", "webinfo.py"));
    std::wstring Folder = ScratchDir(L"WebInfoLogonFolder");
    CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
    std::string Ini = "[InfoServer]\r\nInfoHost=127.0.0.1:" + std::to_string(Server.GetPort()) + "\r\n";
    WriteText(Folder + L"LobbyConfig\\ServerInfo.ini", Ini.c_str());
    WriteText(Folder + L"LobbyConfig\\StationInfo.ini", "[Station]\r\nStationID=9\r\n");
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));
    g_GlobalUnits.m_LogonUser.dwUserID = 4321;
    g_GlobalUnits.m_LogonUser.dwStationID = 5;

    CRecordingWindow Window;
    g_GlobalUnits.SetWebInfoNotify(Window.Wnd(), WM_WEB_INFO_RESULT);
    TakeLog();
    for (int nCode : {1, 0, 2, 3}) EXPECT_TRUE(g_GlobalUnits.PostWebInfoRequest(nCode));
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_TRUE(WaitIdle(g_GlobalUnits.GetWebInfoThread()));
    Pump(100);

    std::vector<std::string> Targets = Requests(Server);
    ASSERT_EQ(4u, Targets.size()) << Server.LogText();
    EXPECT_EQ("/GetSystemMessageLobby.aspx?StationID=9", Targets[0]);
    EXPECT_EQ("/GetWinnerList.aspx?UserStationID=5", Targets[1]);
    EXPECT_EQ("/GetShortMessageCount.aspx?userID=", WithoutUserId(Targets[2]));
    EXPECT_EQ("/GetAwardsCount.aspx?userID=", WithoutUserId(Targets[3]));
    EXPECT_EQ(L"4321", UserIdOf(Targets[2]));
    EXPECT_EQ(L"4321", UserIdOf(Targets[3]));

    EXPECT_EQ((std::vector<std::wstring>{L"message 999 1 0", L"message 999 0 0", L"message 999 2 0",
                                         L"message 999 3 1"}),
              TakeLog());
    CWebInfoThread& Thread = g_GlobalUnits.GetWebInfoThread();
    EXPECT_STREQ(L"6:1,abcdef4:2,wxyz", Thread.GetFetchResult(1));
    EXPECT_STREQ(CString(L'w', 1023), Thread.GetFetchResult(0));
    EXPECT_STREQ(L"123456789012345", Thread.GetFetchResult(2));
    EXPECT_STREQ(L"", Thread.GetFetchResult(3));
    EXPECT_STREQ(L"", Thread.GetFetchResult(4));
    g_GlobalUnits.SetWebInfoNotify(nullptr, WM_WEB_INFO_RESULT);
}

// One code queued twice is fetched twice and posted twice; a reply that is
// no result (a server error, bytes that are not text of the code page) is
// posted as a failure and keeps the text that arrived before.
TEST(WebInfoThread, RepeatedAndFailedFetches) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetSystemMessageLobby.aspx\", \"body\": \"first\", \"times\": 1},"
                                      "{\"path\": \"/GetSystemMessageLobby.aspx\", \"body\": \"第二\", \"times\": 1},"
                                      "{\"path\": \"/GetSystemMessageLobby.aspx\", \"status\": 500, \"body\": \"x\", \"times\": 1},"
                                      "{\"path\": \"/GetSystemMessageLobby.aspx\", \"hex\": \"41812042\", \"times\": 1}",
                                      4),
                             L"WebInfoRepeat", "webinfo.py"));
    CWebInfoThread Thread;
    CRecordingWindow Window;
    Prepare(Thread, Server, Window);
    EXPECT_TRUE(Thread.AddFetchRequest(1));
    EXPECT_TRUE(Thread.AddFetchRequest(1));
    EXPECT_TRUE(PumpUntil([&] { return Log().size() >= 2; }, 20000));
    EXPECT_STREQ(L"第二", Thread.GetFetchResult(1));
    EXPECT_TRUE(Thread.AddFetchRequest(1));
    EXPECT_TRUE(Thread.AddFetchRequest(1));
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_TRUE(WaitIdle(Thread));
    Pump(100);
    EXPECT_EQ((std::vector<std::wstring>{L"message 999 1 0", L"message 999 1 0", L"message 999 1 1",
                                         L"message 999 1 1"}),
              TakeLog());
    EXPECT_STREQ(L"第二", Thread.GetFetchResult(1));
    EXPECT_EQ(4u, Requests(Server).size());
}

// A request queued while the worker is finishing is never left behind: each
// of a run of requests, queued as soon as the one before was answered, is
// fetched and posted.
TEST(WebInfoThread, RequestQueuedAsWorkerEnds) {
    const int kRounds = 12;
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetAwardsCount.aspx\", \"body\": \"3\"}", kRounds),
                             L"WebInfoRestart", "webinfo.py"));
    CWebInfoThread Thread;
    CRecordingWindow Window;
    Prepare(Thread, Server, Window, 8);
    for (int i = 0; i < kRounds; i++) {
        ASSERT_TRUE(Thread.AddFetchRequest(3));
        ASSERT_TRUE(PumpUntil([&] { return (int)Log().size() > i; }, 20000)) << "round " << i;
    }
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_EQ(kRounds, (int)TakeLog().size());
    EXPECT_EQ(kRounds, (int)Requests(Server).size());
}

// The lobby closing while the site does not answer: the worker is stopped
// (handles closed, run flag cleared) and ends within the bounded wait, long
// before the site gives up; nothing is posted and later requests are refused.
TEST(WebInfoThread, StopWhileRequestHangs) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/GetWinnerList.aspx\", \"hang_ms\": 30000}", 1),
                             L"WebInfoHang", "webinfo.py"));
    CWebInfoThread Thread;
    CRecordingWindow Window;
    Prepare(Thread, Server, Window);
    EXPECT_TRUE(Thread.AddFetchRequest(0));
    EXPECT_TRUE(Thread.AddFetchRequest(1));
    ASSERT_TRUE(PumpUntil([&] { return Server.LogText().find("request 1 GET") != std::string::npos; }, 15000));
    EXPECT_TRUE(Thread.StopWorker(20000));
    EXPECT_FALSE(Thread.IsRuning());
    EXPECT_EQ(std::string::npos, Server.LogText().find("ended timeout")) << Server.LogText();
    EXPECT_FALSE(Thread.AddFetchRequest(1));
    Pump(100);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(1u, Requests(Server).size());
    EXPECT_TRUE(Server.WaitDone(40000));
}
