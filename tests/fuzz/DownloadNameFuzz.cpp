// The download's file name taken from an answer's url path
// (GetDownLoadFileName), as the download item creates its file. An input is
// the path as UTF-16 code units. An accepted name must be the path's last
// part before the "?", a plain file name: no separators, drive colons,
// wildcards or control characters, not "." or "..", and shorter than the
// buffer; a refused one leaves the buffer empty.
#include "FuzzHarness.h"
#include "hall/plaza/DlgDownLoad.h"
#include <string>

namespace {

using zqfuzz::Bytes;

Bytes Wide(const wchar_t* psz) {
    Bytes Data;
    for (; *psz; psz++) zqfuzz::PutWord(Data, (WORD)*psz);
    return Data;
}

class DownloadNameDriver : public zqfuzz::Driver {
public:
    std::vector<Bytes> Seeds() override {
        return {Wide(L"/files/game.exe?x=1"), Wide(L"/Setup.exe"), Wide(L"/files/..\\..\\evil.exe"),
                Wide(L"/a/b/C:x.exe"), Wide(L"/files/.."), Wide(L"/files/?q=a/b")};
    }
    std::vector<DWORD> Bounds() override { return {'/', '?', '\\', ':', '.', 0, 31, 32, 0xFFFF}; }
    zqfuzz::Verdict Run(const Bytes& Input) override {
        std::wstring Path;
        for (size_t i = 0; i + 1 < Input.size(); i += 2) {
            wchar_t c = (wchar_t)(Input[i] | (Input[i + 1] << 8));
            if (c == 0) break;
            Path += c;
        }
        const size_t kBuffer = 64;
        wchar_t szName[kBuffer + 1];
        szName[kBuffer] = L'#';  // a guard past the buffer
        bool bAccepted = GetDownLoadFileName(Path.c_str(), szName, kBuffer);
        if (szName[kBuffer] != L'#') zqfuzz::Fail("wrote past the buffer");
        if (!bAccepted) {
            if (szName[0] != 0) zqfuzz::Fail("refused but a name left");
            return zqfuzz::Refused;
        }
        std::wstring Name = szName;
        std::wstring Expected = Path.substr(0, Path.find(L'?'));
        size_t nSlash = Expected.rfind(L'/');
        if (nSlash != std::wstring::npos) Expected = Expected.substr(nSlash + 1);
        if (Name != Expected) zqfuzz::Fail("not the last part of the path");
        if (Name.empty() || Name.size() >= kBuffer || Name == L"." || Name == L"..") zqfuzz::Fail("not a file name");
        for (wchar_t c : Name)
            if (c < 0x20 || c == L'\\' || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' ||
                c == L'<' || c == L'>' || c == L'|')
                zqfuzz::Fail("character %04X accepted", (unsigned)c);
        return zqfuzz::Accepted;
    }
};

}  // namespace

ZQ_FUZZ_DRIVER(DownloadNameDriver)
