// The user lists' reading of the room's command line: "/ServerType:",
// "/MatchType:", "/KindID:", "/ServerID:" in this order. An input is the
// command line as UTF-16 units, ending at a guard page right after its
// terminator; the options are compared with a reference reading.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "GlobalOption.h"
#include "UserListCore.h"
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

Bytes Wide(const wchar_t* psz) {
    Bytes Data;
    for (; *psz != 0; psz++) {
        Data.push_back((BYTE)(*psz & 0xFF));
        Data.push_back((BYTE)(*psz >> 8));
    }
    return Data;
}

class UserListCommandLineDriver : public zqfuzz::Driver {
public:
    UserListCommandLineDriver() : m_Line(4096) {}

    std::vector<Bytes> Seeds() override {
        return {Wide(L"TileClient.exe /RoomToken:ab12 /ServerType:4 /VideoGame:0 /MatchType:2 /KindID:7 /ServerID:9"),
                Wide(L"g.exe /ServerType:2 /KindID:7 /MatchType:3 /ServerID:9"), Wide(L"/ServerType:"),
                Wide(L"g.exe  /ServerType:-12345678901234567890   /MatchType:+7")};
    }
    std::vector<DWORD> Bounds() override { return {0x7FFFFFFF, 65535, 15, 16}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        size_t nChars = Data.size() / 2;
        if (nChars >= 4000) return zqfuzz::Refused;
        std::wstring Line;
        for (size_t i = 0; i < nChars; i++) {
            wchar_t c = (wchar_t)(Data[2 * i] | (Data[2 * i + 1] << 8));
            if (c == 0) break;
            Line += c;
        }
        wchar_t* pszLine = m_Line.Place(Line.size() + 1, 0);
        memcpy(pszLine, Line.c_str(), (Line.size() + 1) * sizeof(wchar_t));
        CGlobalOption Option;
        int nKeys = ReadUserListCommandLine(pszLine, Option);

        // reference: tokens between blanks, each key in turn, its value cut
        // to 15 characters and read by the run-time
        static const wchar_t* const kKeys[] = {L"/ServerType:", L"/MatchType:", L"/KindID:", L"/ServerID:"};
        long lValues[4] = {0, 0, 0, 0};
        int nExpected = 0;
        size_t nStart = 0;
        while (nExpected < 4 && nStart < Line.size()) {
            size_t nEnd = Line.find(L' ', nStart);
            if (nEnd == std::wstring::npos) nEnd = Line.size();
            std::wstring Token = Line.substr(nStart, nEnd - nStart);
            std::wstring Key = kKeys[nExpected];
            if (!Token.empty() && Token.compare(0, Key.size(), Key) == 0) {
                lValues[nExpected] = _wtol(Token.substr(Key.size(), 15).c_str());
                nExpected++;
            }
            nStart = nEnd + 1;
        }
        if (nKeys != nExpected) zqfuzz::Fail("%d keys read, %d expected", nKeys, nExpected);
        CGlobalOption Fresh;
        if (Option.m_wGameGenre != (nExpected > 0 ? (WORD)lValues[0] : Fresh.m_wGameGenre) ||
            Option.m_dwMatchType != (nExpected > 1 ? (DWORD)lValues[1] : Fresh.m_dwMatchType) ||
            Option.m_wKindID != (nExpected > 2 ? (WORD)lValues[2] : Fresh.m_wKindID) ||
            Option.m_wServerID != (nExpected > 3 ? (WORD)lValues[3] : Fresh.m_wServerID))
            zqfuzz::Fail("the values read differ");
        return nKeys > 0 ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::GuardedBuffer<wchar_t> m_Line;
};

}  // namespace

ZQ_FUZZ_DRIVER(UserListCommandLineDriver)
