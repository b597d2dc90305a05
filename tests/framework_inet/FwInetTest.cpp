// CInternetSession, CHttpConnection and CHttpFile against the local web site.
#include "framework/framework.h"
#include "framework/FwInet.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <process.h>
#include <string>

using namespace zqtest;

namespace {

// Runs the internet session, connection and file classes against a scripted server on the local
// machine. A networked test describes its routes as JSON text through Routes(), starts the server,
// builds addresses from the port it reports, and waits at the end for the server to finish. The
// stop count given to Routes() equals the number of requests the test makes, so adding a request
// means raising it too. Failures arrive as CInternetException pointers; the catcher copies the
// error code and then calls Delete().
std::string Routes(const std::string& Items, int nStopAfter) {
    return "{\"timeout\": 60, \"stop_after\": " + std::to_string(nStopAfter) + ", \"routes\": [" + Items + "]}";
}

CString BaseURL(WORD wPort) {
    CString strURL;
    strURL.Format(L"http://127.0.0.1:%d", (int)wPort);
    return strURL;
}

// Reads the whole body; the error of a failed read in *pdwError.
std::string ReadAll(CInternetFile* pFile, DWORD* pdwError) {
    // Declared outside the try block, so the bytes read before a failure are still returned along
    // with the error.
    std::string Data;
    *pdwError = 0;
    try {
        char cBuffer[300];
        // The bound keeps a Read that never reports the end from looping for good. It allows 10000
        // * 300 = 3,000,000 bytes, far more than the bodies used here; a longer one would be cut
        // without an error.
        for (int i = 0; i < 10000; i++) {
            UINT n = pFile->Read(cBuffer, sizeof(cBuffer));
            // Zero bytes means the end of the body; a failed read comes as an exception instead.
            if (n == 0) break;
            Data.append(cBuffer, n);
        }
    } catch (CInternetException* e) {
        *pdwError = e->m_dwError;
        e->Delete();
    }
    return Data;
}

}  // namespace

TEST(FwInet, ParseURL) {
    struct Case {
        const wchar_t* pszURL;
        BOOL bResult;
        DWORD dwType;
        const wchar_t* pszServer;
        const wchar_t* pszObject;
        INTERNET_PORT nPort;
    } const kCases[] = {
        {L"http://127.0.0.1/ajax/userface.ashx?UserID=ab", TRUE, AFX_INET_SERVICE_HTTP, L"127.0.0.1",
         L"/ajax/userface.ashx?UserID=ab", 80},
        {L"https://example.test:8443/a/b.rar", TRUE, AFX_INET_SERVICE_HTTPS, L"example.test", L"/a/b.rar", 8443},
        {L"http://host.test", TRUE, AFX_INET_SERVICE_HTTP, L"host.test", L"/", 80},
        {L"http://host.test:81?x=1", TRUE, AFX_INET_SERVICE_HTTP, L"host.test", L"/?x=1", 81},
        {L"ftp://files.test/f.txt", TRUE, AFX_INET_SERVICE_FTP, L"files.test", L"/f.txt", 21},
        {L"host.test/page", FALSE, AFX_INET_SERVICE_UNK, L"", L"", 0},
        {L"http://", FALSE, AFX_INET_SERVICE_UNK, L"", L"", 0},
        {L"", FALSE, AFX_INET_SERVICE_UNK, L"", L"", 0},
    };
    for (const Case& c : kCases) {
        // The outputs start with values no row expects, so a failed parse must be seen to reset
        // them: type 12345 becomes AFX_INET_SERVICE_UNK, "x" and "y" become empty and port 7
        // becomes 0.
        DWORD dwType = 12345;
        CString strServer = L"x", strObject = L"y";
        INTERNET_PORT nPort = 7;
        EXPECT_EQ(c.bResult, AfxParseURL(c.pszURL, dwType, strServer, strObject, nPort)) << c.pszURL;
        EXPECT_EQ(c.dwType, dwType) << c.pszURL;
        EXPECT_STREQ(c.pszServer, strServer) << c.pszURL;
        EXPECT_STREQ(c.pszObject, strObject) << c.pszURL;
        EXPECT_EQ(c.nPort, nPort) << c.pszURL;
    }
    DWORD dwType = 0;
    CString strServer, strObject;
    INTERNET_PORT nPort = 0;
    EXPECT_FALSE(AfxParseURL(nullptr, dwType, strServer, strObject, nPort));
}

// OpenURL gives an HTTP file with its status; bodies of 200, 404 and a cut
// transfer; a URL nobody serves throws.
TEST(FwInet, OpenURL) {
    CScriptedServer Server;
    // Two routes serve three requests: /missing.aspx has no route and so gets the 404, which
    // counts towards the stop count like the others.
    ASSERT_TRUE(Server.Start(Routes("{\"path\": \"/ok.aspx\", \"body\": \"12\"},"
                                    "{\"path\": \"/cut\", \"fill\": 5000, \"truncate\": 1000}",
                                    3),
                             L"FwInetOpenURL", "webinfo.py"));
    CInternetSession Session;
    struct Case {
        const wchar_t* pszPath;
        DWORD dwStatus;
        size_t nBytes;
        bool bReadFails;
    } const kCases[] = {
        {L"/ok.aspx?userID=1", 200, 2, false},
        {L"/missing.aspx", 404, 22, false},
        {L"/cut", 200, 1000, true},
    };
    for (const Case& c : kCases) {
        CInternetFile* pFile = Session.OpenURL(BaseURL(Server.GetPort()) + c.pszPath, 1,
                                               INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_RELOAD);
        ASSERT_NE(nullptr, pFile);
        // OpenURL returns the general file type; the status code is a matter of the HTTP class, so
        // the cast also checks that an http address produced one.
        CHttpFile* pHttp = DYNAMIC_DOWNCAST(CHttpFile, pFile);
        ASSERT_NE(nullptr, pHttp) << c.pszPath;
        DWORD dwStatus = 0;
        EXPECT_TRUE(pHttp->QueryInfoStatusCode(dwStatus));
        EXPECT_EQ(c.dwStatus, dwStatus) << c.pszPath;
        DWORD dwError = 0;
        std::string Body = ReadAll(pFile, &dwError);
        // A cut transfer either fails or ends short; it never gives the whole length.
        if (c.bReadFails)
            EXPECT_LE(Body.size(), c.nBytes) << c.pszPath;
        else
            EXPECT_EQ(c.nBytes, Body.size()) << c.pszPath;
        // The error code of the cut transfer is left open, since it may end short without one.
        if (!c.bReadFails) {
            EXPECT_EQ(0u, dwError) << c.pszPath;
        }
        pFile->Close();
        // Closing a second time, and deleting after that, must do no harm.
        pFile->Close();
        delete pFile;
    }
    EXPECT_TRUE(Server.WaitDone());
    std::vector<std::string> Lines = Server.LogLines();
    std::vector<std::string> Requests;
    // rfind with position 0 can match at the start of the line alone, which makes it a test for
    // the prefix; other log lines are passed over.
    for (const std::string& Line : Lines)
        if (Line.rfind("request ", 0) == 0) Requests.push_back(Line);
    EXPECT_EQ((std::vector<std::string>{"request 1 GET /ok.aspx?userID=1", "request 2 GET /missing.aspx",
                                        "request 3 GET /cut"}),
              Requests);

    DWORD dwError = 0;
    try {
        // The call is expected to throw before delete runs. If it returned instead, the file would
        // be freed, dwError would stay 0 and the check below would fail.
        delete Session.OpenURL(L"not a url");
    } catch (CInternetException* e) {
        dwError = e->m_dwError;
        e->Delete();
    }
    EXPECT_EQ((DWORD)ERROR_INTERNET_INVALID_URL, dwError);
}

// A connection's GET request: sent, status, content length, body; a reply
// without a length has no content length.
TEST(FwInet, ConnectionRequest) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Routes("{\"path\": \"/f.bmp\", \"fill\": 20000},"
                                    "{\"path\": \"/nolen\", \"body\": \"abc\", \"no_length\": true}",
                                    2),
                             L"FwInetRequest", "webinfo.py"));
    CInternetSession Session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);
    // Set and read back, to show that the option reached the session and that both calls use the
    // same unit, milliseconds.
    EXPECT_TRUE(Session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 3000));
    DWORD dwValue = 0;
    EXPECT_TRUE(Session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, dwValue));
    EXPECT_EQ(3000u, dwValue);
    CHttpConnection* pConnection = Session.GetHttpConnection(L"127.0.0.1", Server.GetPort());
    ASSERT_NE(nullptr, pConnection);
    EXPECT_EQ(Server.GetPort(), pConnection->GetPort());

    struct Case {
        const wchar_t* pszObject;
        BOOL bHasLength;
        DWORD dwLength;
        size_t nBytes;
    } const kCases[] = {{L"/f.bmp", TRUE, 20000, 20000}, {L"/nolen", FALSE, 0, 3}};
    for (const Case& c : kCases) {
        // Unlike OpenURL, this only prepares the request; the status, headers and body can be
        // asked for after SendRequest().
        CHttpFile* pFile = pConnection->OpenRequest(CHttpConnection::HTTP_VERB_GET, c.pszObject, nullptr, 1, nullptr,
                                                    nullptr, INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION);
        ASSERT_NE(nullptr, pFile);
        EXPECT_TRUE(pFile->SendRequest());
        DWORD dwStatus = 0;
        EXPECT_TRUE(pFile->QueryInfoStatusCode(dwStatus));
        EXPECT_EQ(200u, dwStatus);
        // Starts at 0 because the reply without a length must fail the query and still leave 0
        // here.
        DWORD dwLength = 0;
        EXPECT_EQ(c.bHasLength, pFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, dwLength))
            << c.pszObject;
        EXPECT_EQ(c.dwLength, dwLength);
        CString strType;
        EXPECT_TRUE(pFile->QueryInfo(HTTP_QUERY_CONTENT_TYPE, strType));
        EXPECT_STREQ(L"text/html; charset=gbk", strType);
        DWORD dwError = 0;
        std::string Body = ReadAll(pFile, &dwError);
        EXPECT_EQ(c.nBytes, Body.size()) << c.pszObject;
        EXPECT_EQ(0u, dwError);
        // The large body is compared byte for byte, not just by size. It takes at least 67 reads
        // of 300 bytes, so a piece lost, repeated or out of order would show. Hex text keeps a
        // mismatch printable.
        if (c.nBytes == 20000) {
            EXPECT_EQ(ToHex(FillBytes(20000)), ToHex(Body.data(), Body.size()));
        }
        // Each file goes before the connection it was opened on, and the connection before the
        // session, which ends with the test.
        delete pFile;
    }
    delete pConnection;
    EXPECT_TRUE(Server.WaitDone());

    // A closed connection refuses requests with an exception.
    CHttpConnection* pClosed = Session.GetHttpConnection(L"127.0.0.1", Server.GetPort());
    pClosed->Close();
    DWORD dwError = 0;
    try {
        delete pClosed->OpenRequest(L"GET", L"/");
    } catch (CInternetException* e) {
        dwError = e->m_dwError;
        e->Delete();
    }
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, dwError);
    delete pClosed;
}

namespace {
// Shared between the test and its thread and held on the test's stack, so the thread must end
// before the test returns. The thread fills in dwError first and sets lDone last; the test reads
// both after waiting for the thread.
struct tagBlockedOpen {
    CInternetSession* pSession;
    CString strURL;
    volatile LONG lDone;
    DWORD dwError;
};

unsigned __stdcall OpenBlocked(void* pParam) {
    tagBlockedOpen* pBlocked = static_cast<tagBlockedOpen*>(pParam);
    try {
        // Either this call or the Read below may be the one that blocks, so both stand inside the
        // try block and report through the same dwError.
        CInternetFile* pFile = pBlocked->pSession->OpenURL(pBlocked->strURL);
        char cBuffer[16];
        pFile->Read(cBuffer, sizeof(cBuffer));
        delete pFile;
    } catch (CInternetException* e) {
        pBlocked->dwError = e->m_dwError;
        e->Delete();
    }
    // Reached after success and failure alike: lDone says that the call came back, and dwError
    // tells how.
    InterlockedExchange(&pBlocked->lDone, 1);
    return 0;
}
}  // namespace

// A server that takes the request and never answers: the session closed from
// another thread (Windows) or the session's receive time-out, which its
// requests get (Wine), ends the blocked call long before the server gives up.
TEST(FwInet, BlockedCallEnds) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Routes("{\"path\": \"/hang\", \"hang_ms\": 30000}", 1), L"FwInetAbort", "webinfo.py"));
    CInternetSession Session;
    EXPECT_TRUE(Session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 2000));
    tagBlockedOpen Blocked = {&Session, BaseURL(Server.GetPort()) + L"/hang", 0, 0};
    HANDLE hThread = (HANDLE)_beginthreadex(nullptr, 0, OpenBlocked, &Blocked, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    // Waits until the server has logged the request. Closing the session earlier could hit a
    // thread that has not sent anything yet, and the test would not cover a blocked call.
    ASSERT_TRUE(PumpUntil([&] { return Server.LogText().find("request 1 GET /hang") != std::string::npos; }, 15000));
    Session.Close();
    // The 20000 ms allowed are less than the 30000 ms the server hangs, so a thread that ends in
    // time was not released by the server's own delay.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hThread, 20000));
    CloseHandle(hThread);
    EXPECT_EQ(1, Blocked.lDone);
    EXPECT_NE(0u, Blocked.dwError);
    EXPECT_EQ(std::string::npos, Server.LogText().find("ended timeout")) << Server.LogText();
    // The session was closed above; closing it again must be harmless.
    Session.Close();
    // Longer than the 30000 ms hang, so a server still sitting out its delay has time to finish.
    EXPECT_TRUE(Server.WaitDone(40000));
}
