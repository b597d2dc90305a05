// Throughput of Downloader next to WinINet, both fetching one 64 MB file
// from a local python3 http.server into memory, under the same Wine.
// Downloader goes direct and through each real proxy that
// tests/downloader/with_servers.py starts (danted SOCKS4 and SOCKS5,
// microsocks SOCKS5 with password, tinyproxy CONNECT); WinINet goes direct
// (InternetOpenUrl, InternetReadFile).
#include "bench/BenchClock.h"
#include "components/downloader/DownLoad.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Starts a set of local servers, fetches the same file from them several times by each route, and
// prints the best and mean rates. StartServers returns the ports and credentials the script wrote
// to an info file, and wmain turns them into the URL and the proxy settings. Both fetch functions
// fill one shared buffer, check it against the file's known pattern after the clock has stopped,
// and return seconds or a negative value. Report leaves the negative ones out. A stop file ends
// the servers afterwards.
const int kRounds = 3;
const int kBigFileMB = 64;

// The body lands in one buffer, as WinINet's does.
class CMemoryOwner : public IDownLoadSink {
public:
    explicit CMemoryOwner(std::vector<BYTE>& Buffer) : m_Buffer(Buffer) {}
    // Owned by wmain and reused by every fetch; a new owner starts at size 0 and so overwrites it
    // from the beginning.
    std::vector<BYTE>& m_Buffer;
    size_t m_cbSize = 0;
    bool m_bEnded = false, m_bFailed = false;

    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IDownLoadSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IDownLoadSink, Guid, dwQueryVer);
        return nullptr;
    }
    bool OnDownLoadError(int) override {
        // Both flags are set, so that the waiting loop stops and the result is then refused.
        m_bEnded = m_bFailed = true;
        return true;
    }
    bool OnDownLoadStatus(enDownLoadStatus Status) override {
        // Idle only says the transfer is over; whether the body is right is decided later by
        // SameAsFile.
        if (Status == DownLoadStatus_Idle) m_bEnded = true;
        return true;
    }
    bool OnDownLoadData(void* pData, WORD wDataSize) override {
        // A block that would run past the buffer is dropped whole and the fetch is marked failed,
        // so m_cbSize never exceeds the buffer's size.
        if (m_cbSize + wDataSize > m_Buffer.size()) {
            m_bFailed = true;
            return true;
        }
        memcpy(m_Buffer.data() + m_cbSize, pData, wDataSize);
        m_cbSize += wDataSize;
        return true;
    }
    bool OnDownLoadHead(DWORD, const wchar_t*, const wchar_t*) override { return true; }
};

class CBenchDownLoad : public CDownLoad {
public:
    // Has to be called before PerformDownLoad, since the connection is made there. The proxy host
    // is always the local machine; only port and credentials vary.
    bool SetProxy(BYTE cbType, WORD wPort, const std::string& User, const std::string& Password) {
        tagProxyServer Proxy = {};
        Proxy.wProxyPort = wPort;
        wcscpy(Proxy.szProxyServer, L"127.0.0.1");
        MultiByteToWideChar(CP_UTF8, 0, User.c_str(), -1, Proxy.szUserName, 31);
        MultiByteToWideChar(CP_UTF8, 0, Password.c_str(), -1, Proxy.szPassword, 31);
        return m_WEBSocket.SetProxyServerInfo(cbType, Proxy);
    }
};

// The expected file repeats the bytes 0 to 255, so each byte equals the low eight bits of its
// offset: offset 257 must hold 1. The size is compared first, which also catches a body cut short.
bool SameAsFile(const std::vector<BYTE>& Buffer, size_t cbSize, size_t cbExpected) {
    if (cbSize != cbExpected) return false;
    for (size_t i = 0; i < cbSize; i++)
        if (Buffer[i] != (BYTE)i) return false;
    return true;
}

// Seconds for one fetch with Downloader, or a negative value on failure.
double FetchWithDownloader(const std::wstring& Url, BYTE cbProxy, WORD wProxyPort, const std::string& User,
                           const std::string& Password, std::vector<BYTE>& Buffer, size_t cbExpected) {
    CBenchDownLoad DownLoad;
    if (cbProxy != PROXY_NONE && !DownLoad.SetProxy(cbProxy, wProxyPort, User, Password)) return -1;
    CMemoryOwner Owner(Buffer);
    // Started after the proxy is set, so the time covers connecting and the transfer but not the
    // setup.
    LARGE_INTEGER tStart = Now();
    if (!DownLoad.PerformDownLoad(Url.c_str(), &Owner)) {
        printf("  (Downloader: the connection was not made)\n");
        return -1;
    }
    const DWORD dwLimit = GetTickCount() + 120000;
    // The signed difference keeps the limit right across a tick count wrap: from 0xFFFFFF00 the
    // limit wraps to 119744, and the difference is still 120000.
    while (!Owner.m_bEnded && (LONG)(dwLimit - GetTickCount()) > 0) {
        MSG Msg;
        while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
        // The end may have come during the dispatch above; testing again avoids a wait of up to 50
        // ms that would be added to the time.
        if (!Owner.m_bEnded) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    LARGE_INTEGER tEnd = Now();
    if (Owner.m_bFailed || !Owner.m_bEnded || !SameAsFile(Buffer, Owner.m_cbSize, cbExpected)) {
        printf("  (Downloader: %s after %u bytes)\n", Owner.m_bFailed ? "error" : Owner.m_bEnded ? "wrong bytes" : "time-out",
               (unsigned)Owner.m_cbSize);
        return -1;
    }
    return Seconds(tStart, tEnd);
}

double FetchWithWinINet(const std::wstring& Url, std::vector<BYTE>& Buffer, size_t cbExpected) {
    LARGE_INTEGER tStart = Now();
    HINTERNET hInternet = InternetOpenW(L"DownloaderBench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (hInternet == nullptr) return -1;
    // The flags force a fetch from the server each time; a cached copy would make later rounds
    // look faster than the transfer is.
    HINTERNET hUrl = InternetOpenUrlW(hInternet, Url.c_str(), nullptr, 0,
                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE,
                                      0);
    size_t cbSize = 0;
    bool bGood = hUrl != nullptr;
    while (bGood) {
        DWORD dwRead = 0;
        // Never asks for more than the space left. If 1024 full reads bring in 67108864 bytes, the
        // buffer's spare byte still allows one more read, which returns 0 and marks the end. A
        // longer body fills the spare byte too, and the size check then refuses it.
        DWORD dwWant = (DWORD)(Buffer.size() - cbSize < 65536 ? Buffer.size() - cbSize : 65536);
        if (dwWant == 0) break;
        if (!InternetReadFile(hUrl, Buffer.data() + cbSize, dwWant, &dwRead)) bGood = false;
        else if (dwRead == 0) break;
        cbSize += dwRead;
    }
    // The request handle is closed before its session, and both closes fall inside the measured
    // time.
    if (hUrl != nullptr) InternetCloseHandle(hUrl);
    InternetCloseHandle(hInternet);
    LARGE_INTEGER tEnd = Now();
    if (!bGood || !SameAsFile(Buffer, cbSize, cbExpected)) return -1;
    return Seconds(tStart, tEnd);
}

std::string ReadText(const std::wstring& Path) {
    std::string Text;
    FILE* pFile = _wfopen(Path.c_str(), L"rb");
    if (pFile == nullptr) return Text;
    char cBuffer[1024];
    size_t n;
    while ((n = fread(cBuffer, 1, sizeof(cBuffer), pFile)) > 0) Text.append(cBuffer, n);
    fclose(pFile);
    return Text;
}

// Drops the drive letter and turns the slashes, so Z:\home\x becomes /home/x, which is the host's
// own path where Wine maps Z: to the root.
std::string UnixPath(std::wstring Path) {
    if (Path.size() >= 2 && Path[1] == L':') Path = Path.substr(2);
    for (wchar_t& ch : Path)
        if (ch == L'\\') ch = L'/';
    // One UTF-16 unit takes at most three bytes in UTF-8, hence the factor.
    char szPath[MAX_PATH * 3] = "";
    WideCharToMultiByte(CP_UTF8, 0, Path.c_str(), -1, szPath, sizeof(szPath), nullptr, nullptr);
    return szPath;
}

// Starts the servers; their KEY=VALUE lines, or nothing.
std::map<std::string, std::string> StartServers(const std::wstring& InfoPath) {
    std::map<std::string, std::string> Values;
    // An info file left from an earlier run would end the wait below at once and supply old ports.
    DeleteFileW(InfoPath.c_str());
    DeleteFileW((InfoPath + L".stop").c_str());
    std::string Command = "Z:\\usr\\bin\\python3 \"" + std::string(ZQ_SOURCE_DIR_UNIX) +
                          "/tests/downloader/with_servers.py\" --big-file " + std::to_string(kBigFileMB) +
                          " --lifetime 600 --serve \"" + UnixPath(InfoPath) + "\"";
    std::wstring CommandLine(Command.begin(), Command.end());
    STARTUPINFOW StartInfo = {};
    StartInfo.cb = sizeof(StartInfo);
    PROCESS_INFORMATION ProcessInfo = {};
    if (!CreateProcessW(nullptr, &CommandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &StartInfo,
                        &ProcessInfo))
        return Values;
    // The handles are not needed later: the servers are followed and stopped through files.
    if (ProcessInfo.hProcess != nullptr) CloseHandle(ProcessInfo.hProcess);
    if (ProcessInfo.hThread != nullptr) CloseHandle(ProcessInfo.hThread);
    // Waits up to 60 seconds for the info file. If it never appears, ReadText returns an empty
    // text and the map stays empty, which wmain reports as a failed start.
    for (int i = 0; i < 600 && GetFileAttributesW(InfoPath.c_str()) == INVALID_FILE_ATTRIBUTES; i++) Sleep(100);
    std::string Text = ReadText(InfoPath);
    size_t nStart = 0;
    while (nStart < Text.size()) {
        size_t nEnd = Text.find('\n', nStart);
        // Lets a last line without a line feed be read as well.
        if (nEnd == std::string::npos) nEnd = Text.size();
        std::string Line = Text.substr(nStart, nEnd - nStart);
        // Split at the first equals sign, so a value may contain more of them; a line without one
        // is skipped.
        size_t nEqual = Line.find('=');
        if (nEqual != std::string::npos) Values[Line.substr(0, nEqual)] = Line.substr(nEqual + 1);
        nStart = nEnd + 1;
    }
    return Values;
}

// The mean rate is the size over the mean time, not the mean of the rates. For 64 MB and times of
// 0.5, 1.0 and -1 it prints best 128.0, mean 85.3 and 2 of 3 runs.
void Report(const char* pszWho, const char* pszRoute, const std::vector<double>& Times, size_t cbSize) {
    double dBest = -1, dSum = 0;
    int nGood = 0;
    for (double d : Times) {
        if (d < 0) continue;
        if (dBest < 0 || d < dBest) dBest = d;
        dSum += d;
        nGood++;
    }
    if (nGood == 0) {
        printf("%-11s %-34s failed\n", pszWho, pszRoute);
        return;
    }
    const double dMB = (double)cbSize / (1024.0 * 1024.0);
    printf("%-11s %-34s best %7.1f MB/s (%.2f s)  mean %7.1f MB/s  [%d of %d runs]\n", pszWho, pszRoute, dMB / dBest,
           dBest, dMB / (dSum / nGood), nGood, (int)Times.size());
    // Shows each route's line as soon as it is done, even when the output goes to a pipe or file.
    fflush(stdout);
}

}  // namespace

int wmain() {
    wchar_t szModule[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    std::wstring Folder(szModule);
    Folder = Folder.substr(0, Folder.find_last_of(L'\\') + 1);
    const std::wstring InfoPath = Folder + L"DownloaderBench.servers";
    std::map<std::string, std::string> Servers = StartServers(InfoPath);
    if (Servers.find("ZQ_HTTP_PORT") == Servers.end()) {
        printf("DownloaderBench: the servers did not start (python3, danted, microsocks, tinyproxy)\n");
        return 1;
    }
    const size_t cbFile = (size_t)atol(Servers["ZQ_BIG_FILE_SIZE"].c_str());
    const std::string Port = Servers["ZQ_HTTP_PORT"];
    const std::wstring Url = L"http://127.0.0.1:" + std::wstring(Port.begin(), Port.end()) + L"/big.bin";
    // The one extra byte makes a body longer than the file show up as a wrong size instead of
    // being cut to a matching one.
    std::vector<BYTE> Buffer(cbFile + 1);
    printf("%d MB from python3 http.server on 127.0.0.1, %d runs each, into memory\n", kBigFileMB, kRounds);

    struct Route {
        const char* pszName;
        BYTE cbProxy;
        // A key into the servers' values, not a port number; null for the direct route.
        const char* pszPort;
        bool bAuthenticate;
    } Routes[] = {
        {"direct", PROXY_NONE, nullptr, false},
        {"SOCKS4 (danted)", PROXY_SOCKS4, "ZQ_SOCKS_PORT", false},
        {"SOCKS5 (danted)", PROXY_SOCKS5, "ZQ_SOCKS_PORT", false},
        {"SOCKS5 + password (microsocks)", PROXY_SOCKS5, "ZQ_SOCKS5_AUTH_PORT", true},
        {"HTTP CONNECT (tinyproxy)", PROXY_HTTP, "ZQ_CONNECT_PORT", false},
    };
    std::vector<double> WinINetTimes;
    for (int i = 0; i < kRounds; i++) WinINetTimes.push_back(FetchWithWinINet(Url, Buffer, cbFile));
    Report("WinINet", "direct", WinINetTimes, cbFile);
    for (const Route& r : Routes) {
        std::vector<double> Times;
        // A key that is missing yields an empty string, which atoi turns into port 0.
        const WORD wProxyPort = r.pszPort ? (WORD)atoi(Servers[r.pszPort].c_str()) : 0;
        const std::string User = r.bAuthenticate ? Servers["ZQ_SOCKS5_USER"] : "";
        const std::string Password = r.bAuthenticate ? Servers["ZQ_SOCKS5_PASSWORD"] : "";
        for (int i = 0; i < kRounds; i++)
            Times.push_back(FetchWithDownloader(Url, r.cbProxy, wProxyPort, User, Password, Buffer, cbFile));
        Report("Downloader", r.pszName, Times, cbFile);
    }

    // The empty stop file asks the servers to end, and the info file's disappearance is taken as
    // the sign that they have. The wait is limited to 10 seconds, after which both files are
    // deleted in any case.
    FILE* pStop = _wfopen((InfoPath + L".stop").c_str(), L"wb");
    if (pStop != nullptr) fclose(pStop);
    for (int i = 0; i < 100 && GetFileAttributesW(InfoPath.c_str()) != INVALID_FILE_ATTRIBUTES; i++) Sleep(100);
    DeleteFileW(InfoPath.c_str());
    DeleteFileW((InfoPath + L".stop").c_str());
    // Failed routes show only in the printed lines; the exit code is 1 just when the servers did
    // not start.
    return 0;
}
