// CWebFaceThread and CGlobalAgent::LoadCustomFace against the local web site.
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/WebFaceThread.h"
#include "shared/baselib/BaseLib.h"
#include "WebTestUtil.h"
#include <gtest/gtest.h>

using namespace zqtest;
using namespace webtest;

namespace {

// A w by h 24-bit bitmap file.
std::vector<BYTE> BitmapFile(int w, int h) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up
    // to 16. The widths used in these tests are multiples of four and need no padding.
    int nStride = (w * 3 + 3) & ~3;
    DWORD cbPixels = (DWORD)(nStride * h);
    BITMAPFILEHEADER File = {};
    BITMAPINFOHEADER Info = {};
    File.bfType = 0x4D42;
    // The pixels follow both headers directly, at 14 + 40 = 54. A 40 by 40 picture has 4800 pixel
    // bytes and so a file size of 4854.
    File.bfOffBits = sizeof(File) + sizeof(Info);
    File.bfSize = File.bfOffBits + cbPixels;
    Info.biSize = sizeof(Info);
    Info.biWidth = w;
    Info.biHeight = h;
    Info.biPlanes = 1;
    Info.biBitCount = 24;
    Info.biSizeImage = cbPixels;
    std::vector<BYTE> Bytes(File.bfSize);
    memcpy(Bytes.data(), &File, sizeof(File));
    memcpy(Bytes.data() + sizeof(File), &Info, sizeof(Info));
    // The pattern repeats only after 256 bytes, so a lost or shifted stretch of a download is
    // likely to show in the byte comparison.
    for (DWORD i = 0; i < cbPixels; i++) Bytes[File.bfOffBits + i] = (BYTE)(i * 7);
    return Bytes;
}

// Each route answers one request, so several routes on this same path are used up in the order
// they are listed. pszExtra adds further JSON members and must begin with its own comma.
std::string HexRoute(const std::vector<BYTE>& Body, const char* pszExtra = "") {
    return "{\"path\": \"/ajax/userface.ashx\", \"times\": 1, \"hex\": \"" + ToHex(Body) + "\"" + pszExtra + "}";
}

std::wstring UserIdOf(const std::string& Target) { return ScrambledValue(Target, "?UserID="); }

bool Exists(const std::wstring& Path) { return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void SetHost(CWebFaceThread& Thread, WORD wPort) {
    wchar_t szHost[64];
    _snwprintf(szHost, 63, L"127.0.0.1:%d", (int)wPort);
    szHost[63] = 0;
    Thread.SetAvatarHost(szHost);
}

}  // namespace

// Downloads one after the other: each picture written whole (into a folder
// made for it), a 404 and an HTML page dropped with the next one fetched, a
// transfer cut short leaving neither a picture nor its temporary file, and a
// complete one replacing an older file while a cut one leaves it as it was.
TEST(WebFaceThread, Downloads) {
    std::vector<BYTE> First = BitmapFile(40, 40), Second = BitmapFile(100, 60), Third = BitmapFile(8, 8);
    // The - 1 leaves out the literal's terminating zero, so the body is the page text alone.
    std::vector<BYTE> Html(std::begin("<html><body>no</body></html>"), std::end("<html><body>no</body></html>") - 1);
    CScriptedServer Server;
    // The seven routes stand in the same order as kCases below, and route i answers case i. Moving
    // one without the other would pair users with the wrong replies.
    ASSERT_TRUE(Server.Start(Scenario(HexRoute(First) + "," + HexRoute(Second) + "," +
                                          "{\"path\": \"/ajax/userface.ashx\", \"times\": 1, \"status\": 404}," +
                                          HexRoute(Html) + "," + HexRoute(Third, ", \"truncate\": 100") + "," +
                                          HexRoute(Third, ", \"truncate\": 50") + "," + HexRoute(Third),
                                      7),
                             L"WebFaceDownloads", "webinfo.py"));
    std::wstring Folder = ScratchDir(L"WebFaceDownloadsFolder") + L"ZQCustomFace\\";
    struct Case {
        DWORD dwUserID;
        const wchar_t* pszFile;
        const std::vector<BYTE>* pExpected;   // null: no file
        const char* pszOlder;                 // a file there before
    } const kCases[] = {
        {11, L"11_1.bmp", &First, nullptr},
        {12, L"12_3.bmp", &Second, nullptr},
        {13, L"13_1.bmp", nullptr, nullptr},
        {14, L"14_1.bmp", nullptr, nullptr},
        {15, L"15_1.bmp", nullptr, nullptr},
        {16, L"16_1.bmp", nullptr, "older"},
        {17, L"17_2.bmp", &Third, "older"},
    };
    for (const Case& c : kCases) {
        if (c.pszOlder == nullptr) continue;
        // The second older file finds the folder already there; that failure is harmless and
        // ignored.
        CreateDirectoryW(Folder.c_str(), nullptr);
        FILE* pFile = _wfopen((Folder + c.pszFile).c_str(), L"wb");
        ASSERT_NE(nullptr, pFile);
        fputs(c.pszOlder, pFile);
        fclose(pFile);
    }
    CWebFaceThread Thread;
    SetHost(Thread, Server.GetPort());
    // All requests are queued without waiting between them, so the downloads that fail also show
    // that the worker goes on to the rest of its queue.
    for (const Case& c : kCases) EXPECT_TRUE(Thread.AddFaceRequest(c.dwUserID, (Folder + c.pszFile).c_str()));
    EXPECT_TRUE(Server.WaitDone());
    // The site may be done before the worker has dealt with the last reply, so the files are
    // examined only once the worker has ended.
    EXPECT_TRUE(PumpUntil([&] { return !Thread.IsRuning(); }, 20000));

    std::vector<std::string> Targets = Requests(Server);
    // This must be an ASSERT, since the loop below uses the target's index to read kCases.
    ASSERT_EQ(7u, Targets.size()) << Server.LogText();
    for (size_t i = 0; i < Targets.size(); i++) {
        EXPECT_EQ(0u, Targets[i].find("/ajax/userface.ashx?UserID=")) << Targets[i];
        EXPECT_EQ(std::to_wstring(kCases[i].dwUserID), UserIdOf(Targets[i]));
    }
    for (const Case& c : kCases) {
        std::wstring Path = Folder + c.pszFile;
        // The temporary file must be gone in each case, after a finished download as well as a
        // failed one.
        EXPECT_FALSE(Exists(CWebFaceThread::TemporaryPath(Path.c_str()).GetString())) << c.dwUserID;
        if (c.pExpected != nullptr) {
            // The two reads return separate strings, and both live until the end of the full
            // expression, so the pointer stays valid while ToHex runs.
            EXPECT_EQ(ToHex(*c.pExpected), ToHex(ReadFileBytes(Path).data(), ReadFileBytes(Path).size())) << c.dwUserID;
        } else if (c.pszOlder != nullptr) {
            EXPECT_EQ(c.pszOlder, ReadFileBytes(Path)) << c.dwUserID;
        } else {
            EXPECT_FALSE(Exists(Path)) << c.dwUserID;
        }
    }
}

// LoadCustomFace: version 0 asks for nothing; a picture that loads asks for
// nothing; a missing or broken one is fetched from the avatar host of
// ServerInfo.ini into "ZQCustomFace\<user>_<version>.bmp".
TEST(WebFaceThread, LoadCustomFace) {
    std::vector<BYTE> Picture = BitmapFile(16, 16);
    CScriptedServer Server;
    // Of the four LoadCustomFace calls below only two may reach the site, so two routes are
    // enough.
    ASSERT_TRUE(Server.Start(Scenario(HexRoute(Picture) + "," + HexRoute(Picture), 2), L"WebFaceLoad", "webinfo.py"));
    std::wstring Folder = ScratchDir(L"WebFaceLoadFolder");
    CreateDirectoryW((Folder + L"LobbyConfig").c_str(), nullptr);
    CreateDirectoryW((Folder + L"ZQCustomFace").c_str(), nullptr);
    std::string Ini = "[InfoServer]\r\nAvatarHost=http://127.0.0.1:" + std::to_string(Server.GetPort()) + "\r\n";
    FILE* pIni = _wfopen((Folder + L"LobbyConfig\\ServerInfo.ini").c_str(), L"wb");
    ASSERT_NE(nullptr, pIni);
    fputs(Ini.c_str(), pIni);
    fclose(pIni);
    // The file exists and begins like a bitmap but holds only 8 bytes, so it has to fail on
    // loading, not on a check that it is there.
    FILE* pBroken = _wfopen((Folder + L"ZQCustomFace\\22_4.bmp").c_str(), L"wb");
    ASSERT_NE(nullptr, pBroken);
    fputs("BMbroken", pBroken);
    fclose(pBroken);
    FILE* pGood = _wfopen((Folder + L"ZQCustomFace\\23_1.bmp").c_str(), L"wb");
    ASSERT_NE(nullptr, pGood);
    fwrite(Picture.data(), 1, Picture.size(), pGood);
    fclose(pGood);
    // The folder is set after its files are written and before the first LoadCustomFace, which
    // depends on both the ini file and the pictures in it.
    ASSERT_TRUE(g_GlobalUnits.SetProgramFolder(Folder.c_str()));

    EXPECT_FALSE(g_GlobalAgent.LoadCustomFace(21, 0));
    // True covers a picture that was loaded as well as one that was queued. What tells them apart
    // is the request count below: users 21 and 22 appear there, 23 does not.
    EXPECT_TRUE(g_GlobalAgent.LoadCustomFace(23, 1));
    EXPECT_TRUE(g_GlobalAgent.LoadCustomFace(21, 2));
    EXPECT_TRUE(g_GlobalAgent.LoadCustomFace(22, 4));
    EXPECT_TRUE(Server.WaitDone());
    CWebFaceThread& Thread = g_GlobalAgent.GetWebFaceThread();
    // This worker belongs to the global agent and outlives the test, so it is left idle before the
    // files are read.
    EXPECT_TRUE(PumpUntil([&] { return !Thread.IsRuning(); }, 20000));
    std::vector<std::string> Targets = Requests(Server);
    ASSERT_EQ(2u, Targets.size());
    EXPECT_EQ(L"21", UserIdOf(Targets[0]));
    EXPECT_EQ(L"22", UserIdOf(Targets[1]));
    for (const wchar_t* pszFile : {L"ZQCustomFace\\21_2.bmp", L"ZQCustomFace\\22_4.bmp"}) {
        std::string Bytes = ReadFileBytes(Folder + pszFile);
        EXPECT_EQ(ToHex(Picture), ToHex(Bytes.data(), Bytes.size()));
    }
}

// Stopped while the avatar host does not answer: the worker ends within the
// bounded wait, writes nothing and takes no more requests.
TEST(WebFaceThread, StopWhileRequestHangs) {
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario("{\"path\": \"/ajax/userface.ashx\", \"hang_ms\": 30000}", 1), L"WebFaceHang",
                             "webinfo.py"));
    std::wstring Path = ScratchDir(L"WebFaceHangFolder") + L"31_1.bmp";
    CWebFaceThread Thread;
    SetHost(Thread, Server.GetPort());
    EXPECT_TRUE(Thread.AddFaceRequest(31, Path.c_str()));
    // Waiting until the site has logged the request makes sure the stop meets a transfer under
    // way, not a worker that has yet to connect.
    ASSERT_TRUE(PumpUntil([&] { return Server.LogText().find("request 1 GET") != std::string::npos; }, 15000));
    // The limit of 20000 ms is shorter than the 30000 ms the site hangs, so a worker that sat out
    // the reply would fail here.
    EXPECT_TRUE(Thread.StopWorker(20000));
    EXPECT_FALSE(Thread.IsRuning());
    EXPECT_EQ(std::string::npos, Server.LogText().find("ended timeout")) << Server.LogText();
    // Refusal is lasting: a stopped worker is not started again by a new request.
    EXPECT_FALSE(Thread.AddFaceRequest(32, Path.c_str()));
    EXPECT_FALSE(Exists(Path));
    // The limit exceeds the 30000 ms hang, leaving the site time to finish its script.
    EXPECT_TRUE(Server.WaitDone(40000));
}

// An avatar address that cannot be split (no host) keeps the request queued
// and ends the worker; the next request starts it again, the old one first.
TEST(WebFaceThread, RequestKeptWhenTheAddressFails) {
    // The pictures differ in size, so files swapped between the two users would be noticed.
    std::vector<BYTE> First = BitmapFile(12, 12), Second = BitmapFile(20, 10);
    CScriptedServer Server;
    ASSERT_TRUE(Server.Start(Scenario(HexRoute(First) + "," + HexRoute(Second), 2), L"WebFaceNoHost", "webinfo.py"));
    std::wstring Folder = ScratchDir(L"WebFaceNoHostFolder");
    CWebFaceThread Thread;
    Thread.SetAvatarHost(L"");
    // True means only that the request was queued; the failure comes later, in the worker.
    EXPECT_TRUE(Thread.AddFaceRequest(41, (Folder + L"41_1.bmp").c_str()));
    // The worker must have ended before the host is changed, or it might pick up the working
    // address on its first run.
    EXPECT_TRUE(PumpUntil([&] { return !Thread.IsRuning(); }, 20000));
    EXPECT_FALSE(Exists(Folder + L"41_1.bmp"));

    SetHost(Thread, Server.GetPort());
    // This single call leads to two downloads, 41 from the kept queue and then 42.
    EXPECT_TRUE(Thread.AddFaceRequest(42, (Folder + L"42_1.bmp").c_str()));
    EXPECT_TRUE(Server.WaitDone());
    EXPECT_TRUE(PumpUntil([&] { return !Thread.IsRuning(); }, 20000));
    std::vector<std::string> Targets = Requests(Server);
    ASSERT_EQ(2u, Targets.size()) << Server.LogText();
    EXPECT_EQ(L"41", UserIdOf(Targets[0]));
    EXPECT_EQ(L"42", UserIdOf(Targets[1]));
    std::string Bytes = ReadFileBytes(Folder + L"41_1.bmp");
    EXPECT_EQ(ToHex(First), ToHex(Bytes.data(), Bytes.size()));
    Bytes = ReadFileBytes(Folder + L"42_1.bmp");
    EXPECT_EQ(ToHex(Second), ToHex(Bytes.data(), Bytes.size()));
}
