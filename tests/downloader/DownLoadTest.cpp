// CDownLoad against scripted HTTP servers and proxies (tests/servers/
// httpscript.py) and against the real servers and proxies that
// with_servers.py starts on 127.0.0.1.
#include "DownLoadOwner.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>

using zqtest::CScriptedServer;
using zqtest::FillBytes;

namespace {

// The same type as Steps below, under another name, so that tables show which strings are expected
// events and which are script steps.
typedef std::vector<std::string> Events;
// The steps of one connection, in order; each string is a complete JSON object.
typedef std::vector<std::string> Steps;

// A JSON string of text.
std::string Json(const std::string& Text) {
    std::string Out = "\"";
    for (unsigned char c : Text) {
        if (c == '"' || c == '\\') Out += '\\', Out += (char)c;
        else if (c == '\r') Out += "\\r";
        else if (c == '\n') Out += "\\n";
        else if (c < 0x20) {
            // Holds a backslash, the u, four digits and the terminator, seven characters in all; c
            // is below 0x20 here, so four digits are enough.
            char szEscape[8];
            sprintf(szEscape, "\\u%04x", c);
            Out += szEscape;
        } else Out += (char)c;
    }
    return Out + "\"";
}

// These three steps take no values. They are finished JSON objects, which Scenario joins without
// looking inside.
const char kRecvHead[] = R"({"recv_head": {}})";
const char kExpectClose[] = R"({"expect_close": {}})";
const char kClose[] = R"({"close": {}})";
std::string Send(const std::string& Text) { return "{\"send\": " + Json(Text) + "}"; }
// Split is the text of a JSON array and goes in without quotes. Its numbers are the lengths of
// successive pieces: "[2, 9, 17]" cuts after 2, 11 and 28 bytes. The pause between pieces makes it
// likely that the client reads them one by one.
std::string SendSplit(const std::string& Text, const std::string& Split) {
    return "{\"send\": " + Json(Text) + ", \"split\": " + Split + ", \"pause_ms\": 150}";
}
// For binary replies, which may hold zero bytes. An empty Split leaves out both the split and the
// pause.
std::string Hex(const std::string& HexText, const std::string& Split = "") {
    return "{\"hex\": \"" + HexText + "\"" + (Split.empty() ? "" : ", \"split\": " + Split + ", \"pause_ms\": 150") +
           "}";
}
// The script makes up the n bytes itself. Tests compare them with FillBytes(n), so both sides must
// keep to the same pattern.
std::string Fill(size_t n) { return "{\"fill\": " + std::to_string(n) + "}"; }
std::string Recv(size_t n) { return "{\"recv\": " + std::to_string(n) + "}"; }

// Builds the whole script: one inner array for each connection, in the order in which they are
// accepted. The steps {a, b} and {c} give "connections": [[a,b],[c]]; a comma goes before each
// item except the first.
std::string Scenario(const std::vector<Steps>& Connections) {
    std::string Text = R"({"timeout": 60, "connections": [)";
    for (size_t i = 0; i < Connections.size(); i++) {
        Text += i ? ",[" : "[";
        for (size_t j = 0; j < Connections[i].size(); j++) Text += (j ? "," : "") + Connections[i][j];
        Text += "]";
    }
    return Text + "]}";
}

// The request the download sends for a path.
std::string Request(const std::string& Path) {
    // Compared byte for byte with what the server received, so the missing spaces after the colons
    // and the order of the lines count. Host carries no port, even though the URLs in these tests
    // have one. A change to the request that CDownLoad sends has to be made here too.
    return "GET " + Path +
           " HTTP/1.1\r\nHost:127.0.0.1\r\nAccept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
           "Connection:Keep-Alive\r\n\r\n";
}

std::string Text(const std::vector<BYTE>& Bytes) { return std::string(Bytes.begin(), Bytes.end()); }
std::string FromHex(const std::string& HexText) {
    std::string Out;
    // Takes two digits at a time, so "7F00" gives the bytes 7F and 00; a single digit left at the
    // end is dropped.
    for (size_t i = 0; i + 1 < HexText.size(); i += 2) Out += (char)strtoul(HexText.substr(i, 2).c_str(), nullptr, 16);
    return Out;
}

// Widens the path character by character, which is right only for ASCII paths such as those used
// here.
std::wstring Url(WORD wPort, const std::string& Path) {
    return L"http://127.0.0.1:" + std::to_wstring(wPort) + std::wstring(Path.begin(), Path.end());
}

// Runs one download to its end and a little past it (nothing may follow).
bool RunDownLoad(CDownLoad& DownLoad, CRecordingOwner& Owner, const std::wstring& UrlText, bool bExpectStart = true) {
    // The result tells only whether the download got started. A refused URL or proxy gives false
    // with its error event already sent; a later failure still gives true here.
    bool bStarted = DownLoad.PerformDownLoad(UrlText.c_str(), &Owner);
    EXPECT_EQ(bExpectStart, bStarted);
    // The download moves on through window messages on this thread, so nothing would arrive
    // without pumping. The wait ends at "status 2" or at any error, or gives up after 30 seconds.
    bool bEnded = zqtest::PumpUntil([&] { return Owner.Ended(); }, 30000);
    zqtest::Pump(100);
    // Holds after success and failure alike, which is what lets one CDownLoad run several
    // downloads in a row.
    EXPECT_EQ(DownLoadStatus_Idle, DownLoad.GetDownLoadStatus());
    // True means that an end was reported, not that it was a good one; callers compare the events
    // to learn which.
    return bEnded;
}

// A minimal good head, without a tag. Header200(10) announces ten body bytes, which the caller has
// to send itself.
std::string Header200(size_t nLength) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(nLength) + "\r\n\r\n";
}

struct ScriptedCase {
    const wchar_t* pszName;
    std::vector<Steps> Connections;
    std::string Path;
    // The complete list, in order. In "head 10  /x" the two spaces are the places around an empty
    // tag.
    Events Expected;
    // The bytes the owner received, also when the download fails later: DlShortClose announces
    // 100, gets 40 and still expects those 40 next to its error.
    std::string Body;
    // The first entry belongs to connection 1. A redirect closes the connection, so each place
    // visited has its own entry.
    std::vector<std::string> Requests;  // per connection
};

std::string FillText(size_t n) { return Text(FillBytes(n)); }

// Runs the download against one scripted server per row and checks both ends: the events and body
// that the owner saw, and the exact requests that the server received.
TEST(DownLoad, ScriptedServers) {
    // The redirect brings a 12-byte body of its own. It must not reach the owner, so DlMovedPath
    // expects only the 100 bytes of the second reply.
    const std::string Moved = "HTTP/1.1 301 Moved\r\nLocation: /new.bin\r\nContent-Length: 12\r\n\r\nmoved here!!";
    std::string LongHead = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nX-Pad: ";
    // Copied before the padding is added, so both heads start with the same 43 bytes and differ
    // only in the padding.
    std::string FitHead = LongHead;
    // The 4 leaves room for the closing CR LF CR LF: 43 bytes of start, 977 of padding and 4 at
    // the end make 1024. The next line pads with 976 and ends at 1023.
    LongHead += std::string(1024 - LongHead.size() - 4, 'a') + "\r\n\r\n";  // 1024 bytes: one too many
    FitHead += std::string(1023 - FitHead.size() - 4, 'a') + "\r\n\r\n";    // 1023 bytes: fits
    std::vector<Steps> Loop;
    std::vector<std::string> LoopRequests;
    // One connection more than the limit: the first request plus every redirect that is followed.
    // With a limit of 3 there would be four requests, and the fourth redirect would end the
    // download with an error.
    for (int i = 0; i <= DOWNLOAD_MAX_REDIRECTS; i++) {
        Loop.push_back({kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n"),
                        kExpectClose});
        // Only the first request asks for /start; the Location of each reply leads to /loop.
        LoopRequests.push_back(Request(i == 0 ? "/start" : "/loop"));
    }
    const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

    // Status 0 comes when the connection attempt starts, status 1 and the head event once a good
    // response head is in, and status 2 at the complete body. A refused response thus ends right
    // after status 0. The end of a body must be known from its length or its last chunk:
    // DlNoLength delivers its 3000 bytes, yet the close counts as an error. DlHeadFits cuts after
    // 500 and 1022 bytes, so the last byte of its 1023-byte head comes together with the body.
    const ScriptedCase Cases[] = {
        {L"DlDirect",
         {{kRecvHead, Send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nETag: \"abc\"\r\n\r\n"), Fill(5000),
           kExpectClose}},
         "/a.bin?q=1",
         {"status 0", "status 1", "head 5000 abc /a.bin?q=1", "status 2"},
         FillText(5000),
         {Request("/a.bin?q=1")}},
        {L"DlLengthZero",
         {{kRecvHead, Send(Header200(0)), kExpectClose}},
         "/empty",
         {"status 0", "status 1", "head 0  /empty", "status 2"},
         "",
         {Request("/empty")}},
        {L"DlLonger",
         {{kRecvHead, Send(Header200(10) + FillText(50)), kExpectClose}},
         "/x",
         {"status 0", "status 1", "head 10  /x", "status 2"},
         FillText(10),
         {Request("/x")}},
        {L"DlMovedPath",
         {{kRecvHead, Send(Moved), kExpectClose}, {kRecvHead, Send(Header200(100)), Fill(100), kExpectClose}},
         "/old.bin",
         {"status 0", "status 1", "head 100  /new.bin", "status 2"},
         FillText(100),
         {Request("/old.bin"), Request("/new.bin")}},
        {L"DlNotFound",
         {{kRecvHead, Send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"), kExpectClose}},
         "/none",
         {"status 0", "error 0"},
         "",
         {Request("/none")}},
        {L"DlNotModified",
         {{kRecvHead, Send("HTTP/1.1 304 Not Modified\r\n\r\n"), kExpectClose}},
         "/same",
         {"status 0", "error 0"},
         "",
         {Request("/same")}},
        {L"DlLoop", Loop, "/start", {"status 0", "error 0"}, "", LoopRequests},
        {L"DlNoLocation",
         {{kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation:/x\r\nContent-Length: 0\r\n\r\n"), kExpectClose}},
         "/nowhere",
         {"status 0", "error 0"},
         "",
         {Request("/nowhere")}},
        {L"DlLocationTooLong",
         {{kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation: /" + std::string(259, 'x') + "\r\n\r\n"), kExpectClose}},
         "/far",
         {"status 0", "error 0"},
         "",
         {Request("/far")}},
        // A control character in the place would end up in the next request
        // line: refused, no second connection.
        {L"DlLocationBareLineFeed",
         {{kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation: /a\nX-Injected: 1\r\n\r\n"), kExpectClose}},
         "/lf",
         {"status 0", "error 0"},
         "",
         {Request("/lf")}},
        {L"DlLocationTab",
         {{kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation: /a\tb\r\n\r\n"), kExpectClose}},
         "/tab",
         {"status 0", "error 0"},
         "",
         {Request("/tab")}},
        {L"DlNoLength",
         {{kRecvHead, Send("HTTP/1.0 200 OK\r\n\r\n"), Fill(3000), kClose}},
         "/n.bin",
         {"status 0", "status 1", "head 0  /n.bin", "error 0"},
         FillText(3000),
         {Request("/n.bin")}},
        {L"DlChunked",
         {{kRecvHead, Send(kChunkedHead),
           SendSplit("5\r\nhello\r\n6;x=1\r\n world\r\n0\r\nTrailer: t\r\n\r\n", "[2, 9, 17]"), kExpectClose}},
         "/c.bin",
         {"status 0", "status 1", "head 0  /c.bin", "status 2"},
         "hello world",
         {Request("/c.bin")}},
        {L"DlChunkedBad",
         {{kRecvHead, Send(kChunkedHead + "5\r\nhello\r\nzz\r\n"), kExpectClose}},
         "/cb",
         {"status 0", "status 1", "head 0  /cb", "error 0"},
         "hello",
         {Request("/cb")}},
        {L"DlShortClose",
         {{kRecvHead, Send(Header200(100)), Fill(40), kClose}},
         "/s",
         {"status 0", "status 1", "head 100  /s", "error 0"},
         FillText(40),
         {Request("/s")}},
        {L"DlHeadTooLong",
         {{kRecvHead, Send(LongHead + "abc"), kExpectClose}},
         "/long",
         {"status 0", "error 0"},
         "",
         {Request("/long")}},
        {L"DlHeadFits",
         {{kRecvHead, SendSplit(FitHead + "abc", "[500, 522]"), kExpectClose}},
         "/fit",
         {"status 0", "status 1", "head 3  /fit", "status 2"},
         "abc",
         {Request("/fit")}},
        {L"DlBadStatus",
         {{kRecvHead, Send("HTTP/1.1 2OO OK\r\nContent-Length: 1\r\n\r\nx"), kExpectClose}},
         "/bad",
         {"status 0", "error 0"},
         "",
         {Request("/bad")}},
        {L"DlBadLength",
         {{kRecvHead, Send("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nx"), kExpectClose}},
         "/badlen",
         {"status 0", "error 0"},
         "",
         {Request("/badlen")}},
    };
    for (const ScriptedCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.Path);
        // Declared before the download, so it is destroyed after it and the server object outlives
        // the client.
        CScriptedServer Server;
        ASSERT_TRUE(Server.Start(Scenario(c.Connections), c.pszName, "httpscript.py"));
        CDownLoad DownLoad;
        CRecordingOwner Owner;
        // The URL can be built only now, because the port is known once the server has started.
        EXPECT_TRUE(RunDownLoad(DownLoad, Owner, Url(Server.GetPort(), c.Path)));
        EXPECT_EQ(c.Expected, Owner.m_Events);
        EXPECT_EQ(c.Body, Text(Owner.m_Body));
        // Waits for the script to finish before its errors and received bytes are read.
        EXPECT_TRUE(Server.WaitDone());
        EXPECT_EQ(std::vector<std::string>(), Server.Errors()) << Server.LogText();
        // Requests counts from 0 but RawBytes from 1, hence the added one.
        for (size_t i = 0; i < c.Requests.size(); i++)
            EXPECT_EQ(c.Requests[i], Text(Server.RawBytes((int)i + 1))) << "connection " << i + 1;
    }
}

// Unlike the redirect by path above, this one names a full address with another port, so the
// download has to leave the first server.
TEST(DownLoad, RedirectToAnotherServer) {
    CScriptedServer Target, First;
    // The target must run first, because its port goes into the Location that the other server
    // sends.
    ASSERT_TRUE(Target.Start(Scenario({{kRecvHead, Send(Header200(10)), Fill(10), kExpectClose}}), L"DlTarget",
                             "httpscript.py"));
    const std::string Location = "http://127.0.0.1:" + std::to_string(Target.GetPort()) + "/full.bin?x=1&y=2";
    ASSERT_TRUE(First.Start(
        Scenario({{kRecvHead, Send("HTTP/1.1 302 Found\r\nLocation: " + Location + "\r\nContent-Length: 0\r\n\r\n"),
                   kExpectClose}}),
        L"DlFirst", "httpscript.py"));
    CDownLoad DownLoad;
    CRecordingOwner Owner;
    EXPECT_TRUE(RunDownLoad(DownLoad, Owner, Url(First.GetPort(), "/start.bin")));
    // Status 0 comes twice here, once for each server, while DlMovedPath, which stays on its
    // server, reports it once. The head event names the final path with its query, not the one
    // first asked for.
    EXPECT_EQ((Events{"status 0", "status 0", "status 1", "head 10  /full.bin?x=1&y=2", "status 2"}), Owner.m_Events);
    EXPECT_EQ(FillBytes(10), Owner.m_Body);
    EXPECT_TRUE(First.WaitDone());
    EXPECT_TRUE(Target.WaitDone());
    EXPECT_EQ(Request("/start.bin"), Text(First.RawBytes(1)));
    EXPECT_EQ(Request("/full.bin?x=1&y=2"), Text(Target.RawBytes(1)));
}

// Covers what is turned down on the spot, without a server: URLs that cannot be used, a missing
// owner, wrong interface queries, and socket calls outside a connection.
TEST(DownLoad, RefusedUrlsAndCalls) {
    struct Case {
        // Two schemes other than http, text that is no URL, an empty string, and a host name under
        // .invalid, a domain reserved so that it does not resolve.
        const wchar_t* pszUrl;
    } Cases[] = {{L"ftp://127.0.0.1/file"}, {L"https://127.0.0.1/file"}, {L"not a url"}, {L""},
                 {L"http://no-such-host.invalid/x"}};
    for (const Case& c : Cases) {
        CDownLoad DownLoad;
        CRecordingOwner Owner;
        EXPECT_FALSE(DownLoad.PerformDownLoad(c.pszUrl, &Owner)) << c.pszUrl;
        // Checked without pumping messages: the error has to be sent from inside PerformDownLoad,
        // before it returns false.
        EXPECT_EQ(Events{"error 0"}, Owner.m_Events) << c.pszUrl;
        EXPECT_EQ(DownLoadStatus_Idle, DownLoad.GetDownLoadStatus());
    }
    // No owner: the events go nowhere.
    CDownLoad DownLoad;
    EXPECT_FALSE(DownLoad.PerformDownLoad(L"ftp://127.0.0.1/file", nullptr));
    // Closing with nothing running is allowed and counts as success.
    EXPECT_TRUE(DownLoad.CloseDownLoad());
    // Compares the bare address, so it holds only while the socket sink part lies at the very
    // start of the CDownLoad object.
    EXPECT_EQ(&DownLoad, DownLoad.QueryInterface(IID_IWEBSocketSink, VER_IWEBSocketSink));
    // The right interface with a version other than its own must give null.
    EXPECT_EQ(nullptr, DownLoad.QueryInterface(IID_IWEBSocketSink, 0x01010200));
    // A download calls an IDownLoadSink but is not one itself, so the query fails even with the
    // right version.
    EXPECT_EQ(nullptr, DownLoad.QueryInterface(IID_IDownLoadSink, VER_IDownLoadSink));
    EXPECT_TRUE(DownLoad.IsValid());
    CWEBSocket Socket;
    tagProxyServer Proxy = {};
    // Type 4 is refused and 0 accepted with the same empty server data, so it is the type that
    // decides here.
    EXPECT_FALSE(Socket.SetProxyServerInfo(4, Proxy));
    EXPECT_TRUE(Socket.SetProxyServerInfo(0, Proxy));
    EXPECT_EQ(0, Socket.SendRequestData((void*)"x", 1)) << "not connected";
    CRecordingOwner NotASocketSink;
    // The recorder offers IDownLoadSink but not IWEBSocketSink, so the socket turns it down; a
    // null sink, in contrast, is accepted.
    EXPECT_FALSE(Socket.SetWEBSocketSink(&NotASocketSink));
    EXPECT_TRUE(Socket.SetWEBSocketSink(nullptr));
}

TEST(DownLoad, RefusedConnection) {
    // A port nobody listens on: the attempt starts, then fails with code 1.
    SOCKET hProbe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(INVALID_SOCKET, hProbe);
    sockaddr_in Address = {};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int nLength = sizeof(Address);
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // below then reads which it was.
    ASSERT_EQ(0, bind(hProbe, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)));
    ASSERT_EQ(0, getsockname(hProbe, reinterpret_cast<sockaddr*>(&Address), &nLength));
    // Gives the port back. The probe did not listen at any time, so a connection to this port
    // finds nobody there.
    closesocket(hProbe);
    CDownLoad DownLoad;
    CRecordingOwner Owner;
    // The start is expected to succeed, since the refusal comes later as a message. The port is in
    // network byte order and must be turned round for the URL.
    EXPECT_TRUE(RunDownLoad(DownLoad, Owner, Url(ntohs(Address.sin_port), "/x")));
    // Code 1 marks a connection that failed; refused URLs and bad responses give code 0.
    EXPECT_EQ((Events{"status 0", "error 1"}), Owner.m_Events);
}

// The socket on its own: its sink calls in order, and a read notification
// that finds nothing to read.
class CSocketRecorder : public IWEBSocketSink {
public:
    // One line per call: "link <code>", "shut <reason>", "head <size> <status>" or "main <bytes>".
    // Data is recorded together with the other calls, so their order can be checked too.
    std::vector<std::string> m_Events;
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    // SetWEBSocketSink takes a sink only if it answers for IWEBSocketSink, so this class would be
    // refused without it.
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IWEBSocketSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IWEBSocketSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnSocketLink(int nErrorCode) override {
        m_Events.push_back("link " + std::to_string(nErrorCode));
        return true;
    }
    bool OnSocketShut(BYTE cbReason) override {
        m_Events.push_back("shut " + std::to_string(cbReason));
        return true;
    }
    void OnSocketDataMain(void* pData, WORD wSize) override {
        // Uses the given size, as received bytes have no terminator, and copies them into the
        // string, so nothing here depends on the socket's buffer after the call.
        m_Events.push_back("main " + std::string(static_cast<char*>(pData), wSize));
    }
    void OnSocketDataHead(void* pHead, WORD wSize, int nStatus) override {
        m_Events.push_back("head " + std::to_string(wSize) + " " + std::to_string(nStatus));
    }
};

// Opens up the protected handle, which the test needs to forge a notification that looks as if it
// came from this very socket.
class CSpySocket : public CWEBSocket {
public:
    SOCKET Handle() const { return m_hSocket; }
};

TEST(WEBSocket, SinkCallsAndAnEmptyReadNotification) {
    CScriptedServer Server;
    const std::string Head = "HTTP/1.1 200 OK\r\n\r\n";
    // The server waits 800 ms after the four bytes before it answers. In that gap the connection
    // is open with nothing to read, which is the state the forged notification needs.
    ASSERT_TRUE(Server.Start(Scenario({{Recv(4), {R"({"wait_ms": 800})"}, Send(Head + "body"), kClose}}),
                             L"DlSocket", "httpscript.py"));
    CSocketRecorder Recorder;
    CSpySocket Socket;
    // Set before connecting, so that the link event has somewhere to go.
    ASSERT_TRUE(Socket.SetWEBSocketSink(&Recorder));
    ASSERT_EQ(0, Socket.ConnectServer(L"127.0.0.1", Server.GetPort()));
    // ConnectServer only starts the attempt; the link event reports its outcome, and data can be
    // sent after it.
    ASSERT_TRUE(zqtest::PumpUntil([&] { return !Recorder.m_Events.empty(); }, 10000));
    EXPECT_EQ(4, Socket.SendRequestData((void*)"ping", 4));
    // What Wine may post when nothing is there: the socket stays open.
    ::PostMessageW(Socket.GetSafeHwnd(), WM_WEB_SOCKET_NOTIFY, (WPARAM)Socket.Handle(), WSAMAKESELECTREPLY(FD_READ, 0));
    // Well short of the 800 ms, so the real answer cannot be mixed up with the forged read. Only
    // the link event may exist now: no data and no shut.
    zqtest::Pump(200);
    EXPECT_EQ(Events{"link 0"}, Recorder.m_Events);
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Recorder.m_Events.size() >= 4; }, 10000));
    // Head and body were sent together but must arrive as two calls: the 19 bytes of the head with
    // status 200, then "body". The server's close comes last, with reason 2.
    EXPECT_EQ((Events{"link 0", "head " + std::to_string(Head.size()) + " 200", "main body", "shut 2"}),
              Recorder.m_Events);
    EXPECT_EQ(nullptr, Socket.GetSafeHwnd()) << "the window goes with the connection";
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_EQ("ping", Text(Server.RawBytes(1)));
}

TEST(DownLoad, ALargeBodyReachesTheSinkInPiecesOfAtMost4096Bytes) {
    // Sent in one go, so each receive finds far more than one piece waiting.
    const size_t nSize = 300000;
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario({{kRecvHead, Send(Header200(nSize)), Fill(nSize), kExpectClose}}), L"DlPieces",
                             "httpscript.py"));
    CDownLoad DownLoad;
    CRecordingOwner Owner;
    ASSERT_TRUE(RunDownLoad(DownLoad, Owner, Url(Server.GetPort(), "/big")));
    EXPECT_EQ((Events{"status 0", "status 1", "head 300000  /big", "status 2"}), Owner.m_Events);
    // Compared inside EXPECT_TRUE, so a failure does not print 300000 bytes.
    EXPECT_TRUE(FillBytes(nSize) == Owner.m_Body);
    EXPECT_LE(Owner.m_wLargestData, 4096);
    // Rounds up: (300000 + 4095) / 4096 is 74, the fewest calls that can carry the body in pieces
    // of at most 4096 bytes.
    EXPECT_GE(Owner.m_nDataCalls, (nSize + 4095) / 4096);
    EXPECT_TRUE(Server.WaitDone());
}

TEST(DownLoad, CloseDuringTransferAndStartWhileBusy) {
    CScriptedServer Server;
    // The first reply announces 100000 bytes but sends 5000, so the download cannot be complete
    // when the test closes it. The second connection is for the download after that.
    ASSERT_TRUE(Server.Start(Scenario({{kRecvHead, Send(Header200(100000)), Fill(5000), kExpectClose},
                                       {kRecvHead, Send(Header200(3)), Fill(3), kExpectClose}}),
                             L"DlClose", "httpscript.py"));
    CDownLoad DownLoad;
    CRecordingOwner Owner, Other;
    ASSERT_TRUE(DownLoad.PerformDownLoad(Url(Server.GetPort(), "/big").c_str(), &Owner));
    // A second start is refused while the first runs, and must disturb nobody: Other gets no
    // event, not even an error, and Owner's download goes on.
    EXPECT_FALSE(DownLoad.PerformDownLoad(Url(Server.GetPort(), "/other").c_str(), &Other)) << "busy";
    // Runs inside the data event, so the download is closed from within its own call to the owner
    // and must be able to return from that call afterwards.
    Owner.m_OnData = [&] {
        EXPECT_EQ(DownLoadStatus_Receiving, DownLoad.GetDownLoadStatus());
        EXPECT_TRUE(DownLoad.CloseDownLoad());
    };
    ASSERT_TRUE(zqtest::PumpUntil([&] { return Owner.m_nDataCalls > 0; }, 15000));
    // Leaves time for the rest of the 5000 bytes or a late event to show up, so that the checks
    // below prove something.
    zqtest::Pump(500);
    EXPECT_EQ((Events{"status 0", "status 1", "head 100000  /big"}), Owner.m_Events) << "nothing after the close";
    // The close came during the first data call, so no second one may follow. The owner is not
    // told about the close either, as it asked for it.
    EXPECT_EQ(1u, Owner.m_nDataCalls);
    EXPECT_EQ(Events(), Other.m_Events);
    EXPECT_EQ(DownLoadStatus_Idle, DownLoad.GetDownLoadStatus());
    // The count of received bytes is back at zero, so nothing of the closed transfer is left for
    // the next one.
    EXPECT_EQ(0u, DownLoad.GetDownLoadSize());

    // Idle again: the next download goes through.
    Owner.m_OnData = nullptr;
    CRecordingOwner Next;
    EXPECT_TRUE(RunDownLoad(DownLoad, Next, Url(Server.GetPort(), "/next")));
    EXPECT_EQ((Events{"status 0", "status 1", "head 3  /next", "status 2"}), Next.m_Events);
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_EQ(std::vector<std::string>(), Server.Errors()) << Server.LogText();
}

// ---- proxies played by scripts: the cases no real proxy produces ----

struct ProxyCase {
    const wchar_t* pszName;
    BYTE cbType;
    // A user name changes the first SOCKS5 message: without one the client offers method 0
    // (050100), with one method 2 (050102).
    const wchar_t* pszUser;
    const wchar_t* pszPassword;
    Steps Handshake;          // the proxy's part before the tunnel
    // Decides three things: whether the script goes on as the web server, whether PerformDownLoad
    // should return true, and whether a request follows the handshake.
    bool bGranted;
    std::string Handshakes;   // the bytes the proxy should receive before the request
};

// The script plays the proxy and, once it has granted the tunnel, the target behind it on the same
// connection. Nothing needs to listen on port 8080 for this.
TEST(DownLoad, ScriptedProxies) {
    // The target as the download resolves it: 127.0.0.1:8080 (7F000001, 1F90).
    const std::string Socks5Connect = "050100017F0000011F90";
    // Also gives the script the number of bytes to read before it replies, so the text must match
    // what the socket sends.
    const std::string Connect = "CONNECT 127.0.0.1:8080 HTTP/1.0\r\nUser-Agent: ZUDevirudi/0.1\r\n\r\n";
    // The domain reply has name length 9, so it is 4 + 1 + 9 + 2 = 16 bytes; its pieces end at 2,
    // 5 and 9, inside the fixed part, after the length and inside the name. The empty password is
    // still sent, as a length of zero: 1 + 1 + 6 + 1 = 9 bytes. In DlPxConnect200Text only the
    // status code counts, not the 200 in the texts around it.
    const ProxyCase Cases[] = {
        {L"DlPxV6", PROXY_SOCKS5, L"", L"",
         {Recv(3), Hex("0500"), Recv(10), Hex("05000004" + std::string(32, '0') + "1F90")}, true,
         FromHex("050100" + Socks5Connect)},
        {L"DlPxDomainSplit", PROXY_SOCKS5, L"", L"",
         {Recv(3), Hex("0500", "[1]"), Recv(10), Hex("05000003096C6F63616C686F73741F90", "[2, 3, 4]")}, true,
         FromHex("050100" + Socks5Connect)},
        {L"DlPxEmptyPassword", PROXY_SOCKS5, L"zquser", L"",
         {Recv(3), Hex("0502"), Recv(9), Hex("0100"), Recv(10), Hex("050000017F0000010050")}, true,
         FromHex("050102") + "\x01\x06zquser" + std::string(1, '\0') + FromHex(Socks5Connect)},
        {L"DlPxSocks4Split", PROXY_SOCKS4, L"", L"", {Recv(9), Hex("005A1F907F000001", "[1, 4]")}, true,
         FromHex("04011F907F00000100")},
        {L"DlPxConnectSplit", PROXY_HTTP, L"", L"",
         {Recv(Connect.size()), SendSplit("HTTP/1.1 200 Connection established\r\nProxy-Agent: s\r\n\r\n", "[5, 20]")},
         true, Connect},
        {L"DlPxConnect200Text", PROXY_HTTP, L"", L"",
         {Recv(Connect.size()), Send("HTTP/1.0 403 Forbidden 200\r\nX-Note: 200 OK\r\n\r\n")}, false, Connect},
        {L"DlPxSocks5Refused", PROXY_SOCKS5, L"", L"", {Recv(3), Hex("0500"), Recv(10), Hex("05020001000000000000")},
         false, FromHex("050100" + Socks5Connect)},
        {L"DlPxSocks5BadType", PROXY_SOCKS5, L"", L"", {Recv(3), Hex("0500"), Recv(10), Hex("05000002000000000000")},
         false, FromHex("050100" + Socks5Connect)},
    };
    for (const ProxyCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.Handshakes.size() << " handshake bytes, type " << (int)c.cbType);
        // A copy, as the table is constant and the steps after the handshake are added here. From
        // this line on the name means the variable and hides the type.
        Steps Steps = c.Handshake;
        if (c.bGranted) {
            Steps.push_back(kRecvHead);
            Steps.push_back(Send(Header200(10)));
            Steps.push_back(Fill(10));
        }
        Steps.push_back(kExpectClose);
        CScriptedServer Proxy;
        ASSERT_TRUE(Proxy.Start(Scenario({Steps}), c.pszName, "httpscript.py"));
        CProxyDownLoad DownLoad;
        ASSERT_TRUE(DownLoad.SetProxy(c.cbType, L"127.0.0.1", Proxy.GetPort(), c.pszUser, c.pszPassword));
        CRecordingOwner Owner;
        // The handshake runs inside PerformDownLoad, so a proxy that refuses makes the start
        // itself fail.
        EXPECT_TRUE(RunDownLoad(DownLoad, Owner, L"http://127.0.0.1:8080/p.bin", c.bGranted));
        if (c.bGranted) {
            EXPECT_EQ((Events{"status 0", "status 1", "head 10  /p.bin", "status 2"}), Owner.m_Events);
            EXPECT_EQ(FillBytes(10), Owner.m_Body);
        } else {
            // No status 0 comes before the error, because the download reports its start only once
            // the tunnel stands.
            EXPECT_EQ(Events{"error 0"}, Owner.m_Events);
        }
        EXPECT_TRUE(Proxy.WaitDone());
        EXPECT_EQ(std::vector<std::string>(), Proxy.Errors()) << Proxy.LogText();
        // The handshake bytes and the request come over one connection, so they are checked as one
        // text. After a refusal nothing may follow the handshake.
        EXPECT_EQ(c.Handshakes + (c.bGranted ? Request("/p.bin") : ""), Text(Proxy.RawBytes(1)));
    }
}

// A proxy that drips its CONNECT reply a byte at a time: the handshake's one
// deadline ends it, and the thread's messages are handled meanwhile.
bool g_bInHandshake = false;
// Both flags are globals, because the window procedure gets no pointer to the test.
bool g_bHandledDuringHandshake = false;
LRESULT CALLBACK NoteWindowProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    // The message counts only while the handshake flag is up; one handled by a later Pump does not
    // set the second flag.
    if (uMessage == WM_APP) {
        if (g_bInHandshake) g_bHandledDuringHandshake = true;
        return 0;
    }
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}

TEST(DownLoad, ADrippingProxyMeetsOneDeadlineAndTheWindowStaysAlive) {
    const std::string Connect = "CONNECT 127.0.0.1:8080 HTTP/1.0\r\nUser-Agent: ZUDevirudi/0.1\r\n\r\n";
    const std::string Reply = "HTTP/1.1 200 Connection established\r\n\r\n";
    std::string Split = "[";
    // One entry of 1 for each byte of the reply. The 39 bytes with 100 ms between them take about
    // 3.9 seconds.
    for (size_t k = 0; k < Reply.size(); k++) Split += k ? ",1" : "1";
    Split += "]";
    CScriptedServer Proxy;
    ASSERT_TRUE(Proxy.Start(Scenario({{Recv(Connect.size()),
                                       "{\"send\": " + Json(Reply) + ", \"split\": " + Split + ", \"pause_ms\": 100}",
                                       kExpectClose}}),
                            L"DlPxDrip", "httpscript.py"));
    WNDCLASSW Class = {};
    Class.lpfnWndProc = NoteWindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"DlNoteWindow";
    RegisterClassW(&Class);
    // A message-only window: it is not shown, but the thread's message loop serves it like any
    // other.
    HWND hNote = CreateWindowW(L"DlNoteWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Class.hInstance, nullptr);
    ASSERT_NE(nullptr, hNote);
    // 800 ms is far below the 3.9 seconds of the whole reply but well above the gap between two
    // bytes. A wait that began anew with each byte would not run out. The value is shared by all
    // sockets, so the old one is kept and put back below.
    const DWORD dwBefore = CWEBSocket::SetHandshakeWait(800);
    CProxyDownLoad DownLoad;
    ASSERT_TRUE(DownLoad.SetProxy(PROXY_HTTP, L"127.0.0.1", Proxy.GetPort()));
    CRecordingOwner Owner;
    // Posting only queues the message. It is handled during the handshake only if PerformDownLoad
    // runs a message loop while it waits.
    PostMessageW(hNote, WM_APP, 0, 0);
    g_bInHandshake = true;
    g_bHandledDuringHandshake = false;
    // The whole reply would come in about four seconds, each byte well
    // within any wait for one byte.
    bool bStarted = DownLoad.PerformDownLoad(L"http://127.0.0.1:8080/p.bin", &Owner);
    // Lowered right after the call, before messages are pumped again, so only the handshake itself
    // can have counted.
    g_bInHandshake = false;
    CWEBSocket::SetHandshakeWait(dwBefore);
    EXPECT_FALSE(bStarted);
    EXPECT_TRUE(g_bHandledDuringHandshake);
    zqtest::Pump(100);
    EXPECT_EQ(Events{"error 0"}, Owner.m_Events);
    DestroyWindow(hNote);
    Proxy.WaitDone();
    // Only the CONNECT went out. The tunnel was not granted in time, so no request may follow it.
    EXPECT_EQ(Connect, Text(Proxy.RawBytes(1)));
}

// ---- real servers and proxies (with_servers.py) ----

WORD EnvPort(const char* pszName) {
    char szValue[32] = "";
    // 0 stands for a variable that is not set, and callers treat it as "not available"; text that
    // is not a number ends up as 0 too.
    if (GetEnvironmentVariableA(pszName, szValue, sizeof(szValue)) == 0) return 0;
    return (WORD)atoi(szValue);
}
// Gives an empty string when the variable is not set. Names are widened character by character, so
// they must be ASCII.
std::wstring EnvText(const char* pszName) {
    wchar_t szValue[64] = L"";
    std::string Name(pszName);
    GetEnvironmentVariableW(std::wstring(Name.begin(), Name.end()).c_str(), szValue, 64);
    return szValue;
}

// Tests on this fixture need servers from outside, whose ports and file size arrive in environment
// variables.
class RealServers : public ::testing::Test {
protected:
    void SetUp() override {
        m_wHttp = EnvPort("ZQ_HTTP_PORT");
        // A skip in SetUp also keeps the test body from running, so a plain run without the
        // servers reports these tests as skipped, not failed.
        if (m_wHttp == 0) GTEST_SKIP() << "run through tests/downloader/with_servers.py";
        // The size is needed twice: in the expected head event and to make up the expected
        // content.
        m_dwFileSize = (DWORD)atoi(getenv("ZQ_SMALL_FILE_SIZE") ? getenv("ZQ_SMALL_FILE_SIZE") : "0");
    }
    WORD m_wHttp = 0;
    DWORD m_dwFileSize = 0;
};

struct RealProxy {
    const char* pszName;
    BYTE cbType;
    // Null for the direct row, so it may be read only after the type has been checked.
    const char* pszPortVariable;
    bool bAuthenticate;
};
// The direct row runs the same checks without a proxy, which shows whether a failure lies with the
// proxy or with the download.
const RealProxy kRealProxies[] = {
    {"direct", PROXY_NONE, nullptr, false},
    {"danted SOCKS4", PROXY_SOCKS4, "ZQ_SOCKS_PORT", false},
    {"danted SOCKS5", PROXY_SOCKS5, "ZQ_SOCKS_PORT", false},
    {"microsocks SOCKS5 with password", PROXY_SOCKS5, "ZQ_SOCKS5_AUTH_PORT", true},
    {"tinyproxy CONNECT", PROXY_HTTP, "ZQ_CONNECT_PORT", false},
};

bool SetRealProxy(CProxyDownLoad& DownLoad, const RealProxy& Proxy) {
    // Has to come first, because the direct row has no variable name to look up.
    if (Proxy.cbType == PROXY_NONE) return true;
    WORD wPort = EnvPort(Proxy.pszPortVariable);
    // A missing port fails the caller's assertion; otherwise the download would go out directly
    // and appear to prove the proxy.
    if (wPort == 0) return false;
    return Proxy.bAuthenticate ? DownLoad.SetProxy(Proxy.cbType, L"127.0.0.1", wPort, EnvText("ZQ_SOCKS5_USER").c_str(),
                                                   EnvText("ZQ_SOCKS5_PASSWORD").c_str())
                               : DownLoad.SetProxy(Proxy.cbType, L"127.0.0.1", wPort);
}

TEST_F(RealServers, FileThroughEveryProxy) {
    for (const RealProxy& Proxy : kRealProxies) {
        SCOPED_TRACE(Proxy.pszName);
        // One object serves all four downloads below, so the proxy setting must last from one to
        // the next and each must leave it idle.
        CProxyDownLoad DownLoad;
        ASSERT_TRUE(SetRealProxy(DownLoad, Proxy));
        CRecordingOwner Owner;
        EXPECT_TRUE(RunDownLoad(DownLoad, Owner, Url(m_wHttp, "/file.bin")));
        EXPECT_EQ((Events{"status 0", "status 1", "head " + std::to_string(m_dwFileSize) + "  /file.bin", "status 2"}),
                  Owner.m_Events);
        EXPECT_TRUE(Owner.m_Body == FillBytes(m_dwFileSize)) << Owner.m_Body.size() << " bytes";

        // The real server's own redirect of a folder, its empty file and its 404.
        CRecordingOwner Folder, Empty, Missing;
        EXPECT_TRUE(RunDownLoad(DownLoad, Folder, Url(m_wHttp, "/sub")));
        // The server redirects /sub to /sub/, so the head event shows the new path. The length is
        // that of the page below: 6 + 10 + 7 characters and a line feed make 24.
        EXPECT_EQ((Events{"status 0", "status 1", "head 24  /sub/", "status 2"}), Folder.m_Events);
        EXPECT_EQ("<html>sub folder</html>\n", Text(Folder.m_Body));
        EXPECT_TRUE(RunDownLoad(DownLoad, Empty, Url(m_wHttp, "/empty.bin")));
        EXPECT_EQ((Events{"status 0", "status 1", "head 0  /empty.bin", "status 2"}), Empty.m_Events);
        EXPECT_TRUE(RunDownLoad(DownLoad, Missing, Url(m_wHttp, "/missing.bin")));
        // After three good downloads on the same object a 404 must still give just its start and
        // the error.
        EXPECT_EQ((Events{"status 0", "error 0"}), Missing.m_Events);
    }
}

// The scripted server stands behind each real proxy and records what comes out of the tunnel,
// which a real web server would not show.
TEST_F(RealServers, ExactRequestThroughEveryProxy) {
    for (const RealProxy& Proxy : kRealProxies) {
        SCOPED_TRACE(Proxy.pszName);
        CScriptedServer Server;
        ASSERT_TRUE(Server.Start(Scenario({{kRecvHead, Send(Header200(4) + "abcd"), kExpectClose}}), L"DlRealTunnel",
                                 "httpscript.py"));
        CProxyDownLoad DownLoad;
        ASSERT_TRUE(SetRealProxy(DownLoad, Proxy));
        CRecordingOwner Owner;
        EXPECT_TRUE(RunDownLoad(DownLoad, Owner, Url(Server.GetPort(), "/t.bin?a=b")));
        EXPECT_EQ((Events{"status 0", "status 1", "head 4  /t.bin?a=b", "status 2"}), Owner.m_Events);
        EXPECT_EQ("abcd", Text(Owner.m_Body));
        EXPECT_TRUE(Server.WaitDone());
        // The request must be the same for every row, the direct one included: a tunnel passes
        // bytes on and adds no header of its own.
        EXPECT_EQ(Request("/t.bin?a=b"), Text(Server.RawBytes(1)));
    }
}

// Real proxies that turn the client down at different points: at the choice of method, at the
// password, at the protocol version, and with an HTTP 407.
TEST_F(RealServers, ProxiesThatRefuse) {
    // The first port serves three rows, since the same proxy refuses for a different reason each
    // time.
    const WORD wAuth = EnvPort("ZQ_SOCKS5_AUTH_PORT"), wConnectAuth = EnvPort("ZQ_CONNECT_AUTH_PORT");
    struct Case {
        const char* pszName;
        BYTE cbType;
        WORD wPort;
        const wchar_t* pszUser;
        const wchar_t* pszPassword;
    } Cases[] = {
        {"microsocks, no method it accepts", PROXY_SOCKS5, wAuth, L"", L""},
        {"microsocks, wrong password", PROXY_SOCKS5, wAuth, L"zquser", L"wrong"},
        {"microsocks, spoken to as SOCKS4", PROXY_SOCKS4, wAuth, L"", L""},
        {"tinyproxy, 407", PROXY_HTTP, wConnectAuth, L"", L""},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.pszName);
        CProxyDownLoad DownLoad;
        ASSERT_TRUE(DownLoad.SetProxy(c.cbType, L"127.0.0.1", c.wPort, c.pszUser, c.pszPassword));
        CRecordingOwner Owner;
        // The web server is up and has the file, so the failure can come only from the proxy. The
        // last argument makes RunDownLoad check that the start itself fails.
        RunDownLoad(DownLoad, Owner, Url(m_wHttp, "/file.bin"), false);
        EXPECT_EQ(Events{"error 0"}, Owner.m_Events);
    }
}

}  // namespace
