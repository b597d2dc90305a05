// The assertion log "ErrorLog.txt" and GetModuleVersion.
#include <gtest/gtest.h>
#include "components/courier/Courier.h"
#include "support/TestSupport.h"
#include "CourierTestUtil.h"
#include <memory>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::wstring& path) { return zqtest::ReadFileBytes(path); }

// Replaces whatever the file held. The handle shares nothing while it is open, so it must be
// closed before AssertCode can write to the same log.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Ansi(const wchar_t* text) {
    char buffer[512];
    // Names code page 936 outright, so the expected bytes do not depend on the machine's own
    // setting. The returned count includes the closing zero, hence n - 1 below, and a failed
    // conversion gives an empty string.
    int n = WideCharToMultiByte(936, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
    return std::string(buffer, n > 0 ? n - 1 : 0);
}

// Runs the assertions with the current folder set to a fresh scratch folder.
class AssertLog : public ::testing::Test {
protected:
    // Each test gets a folder named after itself. Test names are plain ASCII, so widening them one
    // character at a time is enough.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_.reset(new couriertest::ScopedScratchFolder(
            (L"assertlog_" + std::wstring(name.begin(), name.end())).c_str()));
        log_ = folder_->Folder() + L"ErrorLog.txt";
    }
    void TearDown() override {
        // One test leaves its log read-only, which would stop the file from being deleted or
        // replaced, so the attribute is cleared before the folder is let go.
        SetFileAttributesW(log_.c_str(), FILE_ATTRIBUTE_NORMAL);
        folder_.reset();
    }
    std::unique_ptr<couriertest::ScopedScratchFolder> folder_;
    std::wstring log_;
};

// One line: "【 yyyy-mm-dd hh:mm:ss 】source,line\r\n" in code page 936.
struct ParsedLine {
    SYSTEMTIME time = {};
    std::string source;
    long line = -1;
};

// Returns false at the first part that does not fit. The output is filled only after every check
// has passed, so a failed parse leaves it unchanged.
bool ParseLine(const std::string& text, ParsedLine& out) {
    const std::string open = Ansi(L"【 "), close = Ansi(L" 】");
    if (text.compare(0, open.size(), open) != 0) return false;
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return false;
    int y, mo, d, h, mi, s, used = 0;
    // %n stores how many characters were read so far and is not counted among the 6 results.
    if (sscanf(text.c_str() + open.size(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
        return false;
    size_t at = open.size() + used;
    // Two digits everywhere: the fields are zero-padded.
    if (used != 19) return false;
    if (text.compare(at, close.size(), close) != 0) return false;
    at += close.size();
    // Searches from the right, because the source text may hold commas of its own. For "a,b,7" the
    // source is "a,b" and the line is 7.
    size_t comma = text.rfind(',');
    if (comma == std::string::npos || comma < at) return false;
    out.source = text.substr(at, comma - at);
    out.line = atol(text.c_str() + comma + 1);
    out.time.wYear = (WORD)y;
    out.time.wMonth = (WORD)mo;
    out.time.wDay = (WORD)d;
    out.time.wHour = (WORD)h;
    out.time.wMinute = (WORD)mi;
    out.time.wSecond = (WORD)s;
    return true;
}

ULONGLONG Seconds(const SYSTEMTIME& t) {
    FILETIME ft;
    SystemTimeToFileTime(&t, &ft);
    // A FILETIME counts units of 100 nanoseconds, so dividing by ten million gives whole seconds
    // and drops the milliseconds that a parsed line does not have.
    return (((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime) / 10000000ULL;
}

}  // namespace

TEST_F(AssertLog, LineHasLocalTimeSourceAndLineInAnsi) {
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    AssertCode(false, L".\\房间消息", 3101);
    GetLocalTime(&after);

    std::string bytes = ReadBytes(log_);
    ParsedLine parsed;
    ASSERT_TRUE(ParseLine(bytes, parsed)) << bytes;
    EXPECT_EQ(Ansi(L".\\房间消息"), parsed.source);
    EXPECT_EQ(3101, parsed.line);
    // Whole seconds are compared with one second of slack on either side, so a second that turns
    // during the call does not fail the test.
    EXPECT_GE(Seconds(parsed.time) + 1, Seconds(before));
    EXPECT_LE(Seconds(parsed.time), Seconds(after) + 1);
    // The brackets are the two GBK bytes of each, not UTF-8 or UTF-16.
    EXPECT_EQ(std::string("\xA1\xBE", 2), bytes.substr(0, 2));
    EXPECT_EQ(std::string::npos, bytes.find('\0'));
}

TEST_F(AssertLog, TrueConditionWritesNothing) {
    AssertCode(true, L".\\IPCControls", 1);
    // A condition that holds does not even create the file.
    EXPECT_FALSE(Exists(log_));
}

TEST_F(AssertLog, AppendsToExistingLogInOrder) {
    WriteBytes(log_, "earlier\r\n");
    AssertCode(false, L".\\IPCControls", 10);
    AssertCode(true, L".\\IPCControls", 11);
    AssertCode(false, L".\\ChannelService", 12);

    std::string bytes = ReadBytes(log_);
    ASSERT_EQ(0u, bytes.find("earlier\r\n"));
    // Adding 2 steps over the line break to the start of the next line.
    size_t first = bytes.find("\r\n") + 2;
    size_t second = bytes.find("\r\n", first) + 2;
    ParsedLine a, b;
    ASSERT_TRUE(ParseLine(bytes.substr(first, second - first), a)) << bytes;
    // Everything after the first new line must parse as one line from ChannelService. Had the true
    // condition at 11 written a line, the source would hold that text too and the check would
    // fail.
    ASSERT_TRUE(ParseLine(bytes.substr(second), b)) << bytes;
    EXPECT_EQ(".\\IPCControls", a.source);
    EXPECT_EQ(10, a.line);
    EXPECT_EQ(".\\ChannelService", b.source);
    EXPECT_EQ(12, b.line);
}

// Writers that log at the same time (processes sharing a folder; threads
// here) each keep every line: none lands over another's.
TEST_F(AssertLog, ConcurrentWritersKeepEveryLine) {
    const int kThreads = 8, kLines = 400;
    struct Worker {
        static DWORD WINAPI Run(void* param) {
            // Each thread numbers its lines from its own thousand, so thread 3 writes 3000 to
            // 3399. The line number then tells which call wrote it, as long as kLines stays at or
            // below 1000.
            const int first = (int)(INT_PTR)param;
            for (int i = 0; i < kLines; i++) AssertCode(false, L".\\Writer", (UINT)(first + i));
            return 0;
        }
    };
    HANDLE threads[kThreads];
    for (int t = 0; t < kThreads; t++) {
        threads[t] = CreateThread(nullptr, 0, Worker::Run, (void*)(INT_PTR)(t * 1000), 0, nullptr);
        ASSERT_NE(nullptr, threads[t]);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, 60000);
    for (HANDLE thread : threads) CloseHandle(thread);

    std::string bytes = ReadBytes(log_);
    std::vector<int> seen(kThreads * 1000, 0);
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        ASSERT_NE(std::string::npos, end) << "a cut line at " << at;
        ParsedLine parsed;
        ASSERT_TRUE(ParseLine(bytes.substr(at, end + 2 - at), parsed)) << bytes.substr(at, end + 2 - at);
        // The number comes from the file, so its range is checked before it is used as an index.
        ASSERT_GE(parsed.line, 0);
        ASSERT_LT(parsed.line, (long)seen.size());
        seen[parsed.line]++;
        at = end + 2;
    }
    int missing = 0;
    // Anything but exactly one sighting counts, so a lost line (0) and a doubled one (2) both fail
    // the test.
    for (int t = 0; t < kThreads; t++)
        for (int i = 0; i < kLines; i++) missing += seen[t * 1000 + i] != 1;
    EXPECT_EQ(0, missing) << "lines lost or doubled";
}

TEST_F(AssertLog, OverlongLineIsCutWithoutLineBreak) {
    std::wstring name(2000, L'x');
    AssertCode(false, name.c_str(), 7);
    std::string bytes = ReadBytes(log_);
    // 1023 characters kept, the two brackets taking two bytes each in GBK.
    EXPECT_EQ(1023u + 2u, bytes.size());
    EXPECT_NE("\r\n", bytes.substr(bytes.size() - 2));
    EXPECT_EQ(std::string::npos, bytes.find(",7"));
}

TEST_F(AssertLog, UnwritableLogIsSkippedSilently) {
    // A log held open without sharing, and a read-only log.
    WriteBytes(log_, "kept\r\n");
    // A share mode of 0 makes every other attempt to open the file fail until this handle is
    // closed, which is also why the log is read back only after that.
    HANDLE held = CreateFileW(log_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    AssertCode(false, L".\\IPCControls", 1);
    CloseHandle(held);
    EXPECT_EQ("kept\r\n", ReadBytes(log_));

    ASSERT_TRUE(SetFileAttributesW(log_.c_str(), FILE_ATTRIBUTE_READONLY));
    AssertCode(false, L".\\IPCControls", 2);
    AssertCode(false, L".\\IPCControls", 3);
    EXPECT_EQ(0u, ReadBytes(log_).find("kept\r\n"));
}

TEST(ModuleVersion, PacksFileVersionOneBytePerPart) {
    // Starts as a value the function would not produce, so a result that was never written shows
    // at once.
    DWORD version = 0xDEADBEEF;
    ASSERT_TRUE(GetModuleVersion((zqtest::TestDir() + L"VerDll.dll").c_str(), &version));
    // The first part of the version sits in the highest byte: 0A, 2C, 04 and 05 stand for 10, 44,
    // 4 and 5.
    EXPECT_EQ(0x0A2C0405u, version);
}

TEST(ModuleVersion, FilesWithoutVersionGiveFalseAndZero) {
    const std::wstring noVersion = zqtest::TestDir() + L"CourierTest.exe";
    const std::wstring missing = zqtest::TestDir() + L"NoSuchFile.dll";
    // A file without version data and a file that does not exist give the same answer: FALSE, with
    // the output set to 0 and not left as it was.
    for (const std::wstring& path : {noVersion, missing}) {
        DWORD version = 0xDEADBEEF;
        EXPECT_FALSE(GetModuleVersion(path.c_str(), &version)) << path.c_str();
        EXPECT_EQ(0u, version);
    }
}
