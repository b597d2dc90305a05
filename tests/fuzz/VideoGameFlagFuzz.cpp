// The game view's "/VideoGame:" flag read from a game's command line
// (CGameFrameView::ReadVideoGameFlag). An input is the command line as UTF-16
// code units. The flag must be 0 or 1, and 1 exactly when a blank-separated
// word starts with "/VideoGame:" (case kept) and the first such word carries
// a number that is not 0.
#include "FuzzHarness.h"
#include "GameFrameView.h"
#include <stdlib.h>
#include <string>

namespace {

using zqfuzz::Bytes;

Bytes Wide(const wchar_t* psz) {
    Bytes Data;
    for (; *psz; psz++) zqfuzz::PutWord(Data, (WORD)*psz);
    return Data;
}

BYTE Expected(const std::wstring& Line) {
    const std::wstring Key = L"/VideoGame:";
    size_t nStart = 0;
    while (nStart <= Line.size()) {
        size_t nEnd = Line.find(L' ', nStart);
        if (nEnd == std::wstring::npos) nEnd = Line.size();
        std::wstring Word = Line.substr(nStart, nEnd - nStart);
        if (Word.size() > Key.size() && Word.compare(0, Key.size(), Key) == 0)
            return wcstol(Word.c_str() + Key.size(), nullptr, 10) != 0 ? 1 : 0;
        nStart = nEnd + 1;
    }
    return 0;
}

class VideoGameFlagDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override {
        return {Wide(L"TileClient.exe /RoomToken:ab12 /ServerType:4 /VideoGame:1 /MatchType:2 /KindID:3"),
                Wide(L"x /VideoGame:0"), Wide(L"/VideoGame:-1"), Wide(L"a  /VideoGame:99999999999999"),
                Wide(L"/videogame:1"), Wide(L"/VideoGame:")};
    }
    std::vector<DWORD> Bounds() override { return {' ', '/', ':', '0', '1', '-', 0, 0xFFFF}; }
    zqfuzz::Verdict Run(const Bytes& Input) override {
        std::wstring Line;
        for (size_t i = 0; i + 1 < Input.size(); i += 2) {
            wchar_t c = (wchar_t)(Input[i] | (Input[i + 1] << 8));
            if (c == 0) break;
            Line += c;
        }
        BYTE cbFlag = CGameFrameView::ReadVideoGameFlag(Line.c_str());
        if (cbFlag > 1) zqfuzz::Fail("flag %u", (unsigned)cbFlag);
        if (cbFlag != Expected(Line)) zqfuzz::Fail("flag %u for a line that says otherwise", (unsigned)cbFlag);
        return cbFlag != 0 ? zqfuzz::Accepted : zqfuzz::Refused;
    }
};

}  // namespace

ZQ_FUZZ_DRIVER(VideoGameFlagDriver)
