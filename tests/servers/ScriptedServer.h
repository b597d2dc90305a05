// Starts a scripted server of tests/servers (Python, on 127.0.0.1) for one
// test and reads its log. The server plays a JSON scenario (see zqserver.py)
// and stops by itself when the scenario or its time-out ends.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

namespace zqtest {

// A packet the server received, from its log.
struct ServerPacket {
    int nConnection = 0;
    WORD wWireSize = 0;
    WORD wMainCmdID = 0;
    WORD wSubCmdID = 0;
    std::vector<BYTE> Data;
    bool bHasKey = false;
    DWORD dwKey = 0;
};

std::string ToHex(const void* pData, size_t cbSize);
std::string ToHex(const std::vector<BYTE>& Data);
// Bytes 00 01 02 ... (the scenario's "fill").
std::vector<BYTE> FillBytes(size_t cbSize);

class CScriptedServer {
public:
    // Writes the scenario into a scratch folder named pszName, starts the
    // server and waits (pumping messages) until it listens.
    bool Start(const std::string& ScenarioJson, const wchar_t* pszName, const char* pszScript = "zqserver.py");
    WORD GetPort() const { return m_wPort; }
    // Pumps messages until the server logged "done" or dwMs ran out.
    bool WaitDone(DWORD dwMs = 15000);

    std::vector<std::string> LogLines() const;
    // Log lines "conn <n> error ...".
    std::vector<std::string> Errors() const;
    std::vector<ServerPacket> Packets(int nConnection = 0) const;
    // Everything connection n received, byte for byte.
    std::vector<BYTE> RawBytes(int nConnection) const;
    // Whether "conn <n> closed <by>" was logged.
    bool ClosedBy(int nConnection, const char* pszBy) const;
    std::string LogText() const;

private:
    std::wstring m_Folder;
    std::wstring m_LogPath;
    WORD m_wPort = 0;
};

// A path of this machine's Z: drive as the host system sees it.
std::string UnixPath(const std::wstring& WindowsPath);
// The source tree (unix form), where tests/servers lies.
std::string SourceDirUnix();

}  // namespace zqtest
