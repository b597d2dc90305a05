/*
 * Runs a Python server script as a separate process and reads back what it logged. Start writes
 * the scenario file, launches the script with its paths turned into Unix form, and learns the port
 * from a file that appears once the server listens. The log queries share no cache: each rereads
 * the log from disk, so answers can grow while the server runs. ConnectionOf sorts the lines by
 * connection and kind, and Field and FromHex take the values out of them. Start has to come first,
 * because it sets the log path and the port.
 */
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sstream>

namespace zqtest {

namespace {

// The length from the first call counts the terminator: "abc" gives n = 4 and a string of 3, and
// the second call puts its terminator on the string's own. Empty text (n = 1) and a failed
// conversion (n = 0) both give an empty string.
std::string Narrow(const std::wstring& Text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string Result(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, &Result[0], n, nullptr, nullptr);
    return Result;
}

std::wstring Widen(const std::string& Text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, Text.c_str(), -1, nullptr, 0);
    std::wstring Result(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, Text.c_str(), -1, &Result[0], n);
    return Result;
}

// A file that cannot be opened reads as empty text, so polling the log before the server has
// created it finds no lines instead of failing.
std::string ReadFileText(const std::wstring& Path) {
    FILE* pFile = _wfopen(Path.c_str(), L"rb");
    if (pFile == nullptr) return std::string();
    std::string Text;
    char cBuffer[4096];
    size_t n;
    while ((n = fread(cBuffer, 1, sizeof(cBuffer), pFile)) > 0) Text.append(cBuffer, n);
    fclose(pFile);
    return Text;
}

bool WriteFileText(const std::wstring& Path, const std::string& Text) {
    FILE* pFile = _wfopen(Path.c_str(), L"wb");
    if (pFile == nullptr) return false;
    bool bOk = fwrite(Text.data(), 1, Text.size(), pFile) == Text.size();
    fclose(pFile);
    return bOk;
}

std::vector<BYTE> FromHex(const std::string& Hex) {
    std::vector<BYTE> Bytes;
    // Testing i + 1 keeps an empty string from underflowing and drops an odd last digit: "0A1"
    // gives the single byte 0A.
    for (size_t i = 0; i + 1 < Hex.size(); i += 2) Bytes.push_back((BYTE)strtoul(Hex.substr(i, 2).c_str(), nullptr, 16));
    return Bytes;
}

// The value of "name=" in a log line, or "".
std::string Field(const std::string& Line, const char* pszName) {
    // The leading blank makes the name match as a whole word, so "size" is not found inside
    // "wiresize=". A field with no value and a missing field both come back as "".
    std::string Key = std::string(" ") + pszName + "=";
    size_t nStart = Line.find(Key);
    if (nStart == std::string::npos) return std::string();
    nStart += Key.size();
    size_t nEnd = Line.find(' ', nStart);
    return Line.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}

// "conn <n> <word>": n and the rest after the word, or 0.
int ConnectionOf(const std::string& Line, const char* pszWord, std::string* pRest = nullptr) {
    int nConnection = 0;
    char cWord[32] = "";
    int nUsed = 0;
    // %n is not counted in the result, so 2 means that number and word were both read. For "conn 2
    // raw 0A0B" the rest begins after the blank, at "0A0B". The width 31 leaves room for the
    // terminator in cWord.
    if (sscanf(Line.c_str(), "conn %d %31s %n", &nConnection, cWord, &nUsed) < 2) return 0;
    if (strcmp(cWord, pszWord) != 0) return 0;
    if (pRest != nullptr) *pRest = Line.substr(nUsed);
    return nConnection;
}

}  // namespace

std::string ToHex(const void* pData, size_t cbSize) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string Hex;
    const BYTE* pBytes = static_cast<const BYTE*>(pData);
    for (size_t i = 0; i < cbSize; i++) {
        Hex += kDigits[pBytes[i] >> 4];
        Hex += kDigits[pBytes[i] & 15];
    }
    return Hex;
}

std::string ToHex(const std::vector<BYTE>& Data) { return ToHex(Data.data(), Data.size()); }

std::vector<BYTE> FillBytes(size_t cbSize) {
    std::vector<BYTE> Data(cbSize);
    // The cast wraps the pattern after 256 bytes: index 255 gives FF and index 256 gives 00 again.
    for (size_t i = 0; i < cbSize; i++) Data[i] = (BYTE)i;
    return Data;
}

std::string UnixPath(const std::wstring& WindowsPath) {
    std::wstring Path = WindowsPath;
    // Wine maps Z: to the host's root, so "Z:\tmp\a" becomes "/tmp/a". A path on another drive
    // keeps its letter and has just its slashes turned.
    if (Path.size() >= 2 && (Path[0] == L'Z' || Path[0] == L'z') && Path[1] == L':') Path = Path.substr(2);
    for (wchar_t& ch : Path)
        if (ch == L'\\') ch = L'/';
    return Narrow(Path);
}

std::string SourceDirUnix() { return ZQ_SOURCE_DIR_UNIX; }

bool CScriptedServer::Start(const std::string& ScenarioJson, const wchar_t* pszName, const char* pszScript) {
    // File names are appended directly, so the folder has to end with a separator.
    m_Folder = ScratchDir(pszName);
    m_LogPath = m_Folder + L"server.log";
    const std::wstring ScenarioPath = m_Folder + L"scenario.json";
    const std::wstring PortPath = m_Folder + L"port";
    if (!WriteFileText(ScenarioPath, ScenarioJson)) return false;

    const wchar_t* pszPython = L"Z:\\usr\\bin\\python3";
    // Without the host's interpreter the start fails here at once instead of after the 10 second
    // wait.
    if (GetFileAttributesW(pszPython) == INVALID_FILE_ATTRIBUTES) return false;
    std::string Command = "Z:\\usr\\bin\\python3 \"" + SourceDirUnix() + "/tests/servers/" + pszScript +
                          "\" --scenario \"" + UnixPath(ScenarioPath) + "\" --log \"" + UnixPath(m_LogPath) +
                          "\" --port-file \"" + UnixPath(PortPath) + "\"";
    // CreateProcessW may write into its command line, so it gets a buffer of its own and not a
    // constant string.
    std::wstring CommandLine = Widen(Command);
    STARTUPINFOW StartInfo = {};
    StartInfo.cb = sizeof(StartInfo);
    PROCESS_INFORMATION ProcessInfo = {};
    // A host program: Wine runs it directly and gives no process handle.
    if (!CreateProcessW(nullptr, &CommandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &StartInfo,
                        &ProcessInfo))
        return false;
    if (ProcessInfo.hProcess != nullptr) CloseHandle(ProcessInfo.hProcess);
    if (ProcessInfo.hThread != nullptr) CloseHandle(ProcessInfo.hThread);

    // With no process handle to watch, the port file is the sign that the server listens. Its mere
    // existence ends the wait, so it must be complete when it appears.
    bool bListening = PumpUntil([&] { return GetFileAttributesW(PortPath.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
    if (!bListening) return false;
    // Text that is not a number gives 0, which counts as a failed start.
    m_wPort = (WORD)atoi(ReadFileText(PortPath).c_str());
    return m_wPort != 0;
}

std::string CScriptedServer::LogText() const { return ReadFileText(m_LogPath); }

std::vector<std::string> CScriptedServer::LogLines() const {
    std::vector<std::string> Lines;
    std::istringstream Stream(LogText());
    std::string Line;
    while (std::getline(Stream, Line)) Lines.push_back(Line);
    return Lines;
}

bool CScriptedServer::WaitDone(DWORD dwMs) {
    // The newline in front ties "done" to the start of a line, so it is not found as the first
    // line of the log.
    return PumpUntil([&] { return LogText().find("\ndone ") != std::string::npos; }, dwMs);
}

std::vector<std::string> CScriptedServer::Errors() const {
    std::vector<std::string> Result;
    // Takes errors of a connection ("conn 1 error ...") and also those of the server itself, whose
    // line starts with "error ". The rfind at position 0 is a starts-with test.
    for (const std::string& Line : LogLines())
        if (ConnectionOf(Line, "error") != 0 || Line.rfind("error ", 0) == 0) Result.push_back(Line);
    return Result;
}

std::vector<ServerPacket> CScriptedServer::Packets(int nConnection) const {
    std::vector<ServerPacket> Result;
    for (const std::string& Line : LogLines()) {
        int nFound = ConnectionOf(Line, "packet");
        // Connection 0 as argument means the packets of all connections, in log order.
        if (nFound == 0 || (nConnection != 0 && nFound != nConnection)) continue;
        ServerPacket Packet;
        Packet.nConnection = nFound;
        // Numbers are decimal here while data and key are hexadecimal. A missing field reads as 0
        // or as no bytes.
        Packet.wWireSize = (WORD)atoi(Field(Line, "size").c_str());
        Packet.wMainCmdID = (WORD)atoi(Field(Line, "main").c_str());
        Packet.wSubCmdID = (WORD)atoi(Field(Line, "sub").c_str());
        Packet.Data = FromHex(Field(Line, "data"));
        std::string Key = Field(Line, "key");
        // Tells a packet logged without a key from one whose key is 0, since dwKey is 0 in both
        // cases.
        Packet.bHasKey = !Key.empty();
        Packet.dwKey = Packet.bHasKey ? (DWORD)strtoul(Key.c_str(), nullptr, 16) : 0;
        Result.push_back(Packet);
    }
    return Result;
}

std::vector<BYTE> CScriptedServer::RawBytes(int nConnection) const {
    std::vector<BYTE> Bytes;
    for (const std::string& Line : LogLines()) {
        std::string Rest;
        // Lines of another kind give 0 and so fail the comparison for connections from 1 up. The
        // chunks are joined in log order, which hides how the stream was split on arrival.
        if (ConnectionOf(Line, "raw", &Rest) != nConnection) continue;
        std::vector<BYTE> Chunk = FromHex(Rest);
        Bytes.insert(Bytes.end(), Chunk.begin(), Chunk.end());
    }
    return Bytes;
}

bool CScriptedServer::ClosedBy(int nConnection, const char* pszBy) const {
    for (const std::string& Line : LogLines()) {
        std::string Rest;
        // The whole rest of the line has to equal pszBy; a longer text that merely starts with it
        // does not count.
        if (ConnectionOf(Line, "closed", &Rest) == nConnection && Rest == pszBy) return true;
    }
    return false;
}

}  // namespace zqtest
