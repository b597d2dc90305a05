// The game's reading of its command line: the share name after
// "/roomtoken:". An input is the command line as UTF-16 units; the line ends
// at a guard page right after its terminator and the name is read into a
// field that ends at one. The result is compared with a reference reading.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "GameLink.h"
#include <string.h>
#include <wctype.h>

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

class GameLinkDriver : public zqfuzz::Driver {
public:
    GameLinkDriver() : m_Line(4096), m_Name(PROCESS_LINK_NAME_MAX + 1) {}

    std::vector<Bytes> Seeds() override {
        return {Wide(L"\"C:\\Program Files\\Hall\\TileClient.exe\" /RoomToken:0x8hall.example.com61001700000000 "
                     L"/ServerType:4 /VideoGame:1 /MatchType:2 /KindID:7 /ServerID:9"),
                Wide(L"game.exe /roomtoken:a /roomtoken:b"), Wide(L"/RoomToken:")};
    }
    std::vector<DWORD> Bounds() override { return {PROCESS_LINK_NAME_MAX, 11}; }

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
        wchar_t* pszName = m_Name.Place(PROCESS_LINK_NAME_MAX + 1, 0xCC);
        bool bGot = ReadRoomToken(pszLine, pszName);

        // reference: lower-case, split at single blanks, first token with the key
        std::wstring Lower = Line, Expected;
        for (wchar_t& c : Lower) c = (wchar_t)towlower(c);
        bool bFound = false;
        size_t nStart = 0;
        while (true) {
            size_t nEnd = Lower.find(L' ', nStart);
            std::wstring Token = Lower.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
            if (Token.compare(0, 11, ROOM_TOKEN_KEY) == 0) {
                Expected = Token.substr(11);
                bFound = true;
                break;
            }
            if (nEnd == std::wstring::npos) break;
            nStart = nEnd + 1;
        }
        bool bGood = bFound && !Expected.empty() && Expected.size() <= PROCESS_LINK_NAME_MAX;
        if (bGot != bGood) zqfuzz::Fail("the token was %s", bGot ? "taken" : "refused");
        if (bGot && bGood && Expected != pszName) zqfuzz::Fail("the name read differs");
        if (!bGot && pszName[0] != 0) zqfuzz::Fail("a refused line left a name");
        return bGot ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::GuardedBuffer<wchar_t> m_Line;
    zqfuzz::GuardedBuffer<wchar_t> m_Name;
};

}  // namespace

ZQ_FUZZ_DRIVER(GameLinkDriver)
