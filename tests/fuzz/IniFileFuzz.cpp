// CIniFile values read back from a file: number lists (rectangles, points,
// sizes, colours) and scrambled strings. An input is a reader byte, an
// output-size byte and the raw bytes of the value's line in the file. Each
// input gets a new reader; the scrambled reads' result ends at a guard page.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "ScrambleModel.h"
#include "shared/baselib/IniFile.h"
#include "shared/baselib/ZQEncrypt.h"

namespace {

using zqfuzz::Bytes;

// Indexed by the size byte modulo 8: byte 4, used by the scrambled seeds, gives 63. No entry may
// be 0, because RunScrambled takes wMaxCount - 1, nor exceed the 256 characters of m_Result.
const WORD kMaxCounts[] = {1, 2, 8, 32, 63, 64, 65, 128};

// Run relies on the order: the two scrambled readers come after the number readers, and
// ReaderCount stays last as the modulus.
enum Reader { ReadRectValue, ReadPointValue, ReadSizeValue, ReadColorValue, ReadScrambledValue, ReadFakeValue, ReaderCount };

// The next digit run of a number list, as the format reads it.
DWORD NextNumber(const std::wstring& Text, size_t& nAt) {
    while (nAt < Text.size() && (Text[nAt] < L'0' || Text[nAt] > L'9')) nAt++;
    // A text that has run out gives 0, so "1,2" reads as 1, 2, 0, 0. A minus sign is skipped like
    // a separator, and larger values wrap at 32 bits: 4294967296 becomes 0.
    DWORD dwValue = 0;
    while (nAt < Text.size() && Text[nAt] >= L'0' && Text[nAt] <= L'9') dwValue = dwValue * 10 + (Text[nAt++] - L'0');
    return dwValue;
}

Bytes Input(BYTE cbReader, BYTE cbSize, const char* pszValue) {
    Bytes Data = {cbReader, cbSize};
    Data.insert(Data.end(), pszValue, pszValue + strlen(pszValue));
    return Data;
}

class IniFileDriver : public zqfuzz::Driver {
public:
    IniFileDriver() : m_Result(256) {}

    bool Start() override {
        wchar_t szFolder[MAX_PATH];
        GetTempPathW(MAX_PATH, szFolder);
        wchar_t szPath[MAX_PATH];
        // The process id keeps drivers running side by side from writing each other's file.
        _snwprintf(szPath, MAX_PATH - 1, L"%sZQFuzzIni%lu.ini", szFolder, GetCurrentProcessId());
        szPath[MAX_PATH - 1] = 0;
        m_Path = szPath;
        return true;
    }
    ~IniFileDriver() override { DeleteFileW(m_Path.c_str()); }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Seeds = {
            Input(ReadRectValue, 0, "10,20,300,400"),  Input(ReadPointValue, 0, "5 , 7"),
            Input(ReadSizeValue, 0, "800x600"),        Input(ReadColorValue, 0, "255,128,0"),
            Input(ReadColorValue, 0, "4294967295,256,-1"), Input(ReadRectValue, 0, "1,2"),
        };
        wchar_t szScrambled[600];
        char szAnsi[600];
        for (const wchar_t* pszText : {L"secret", L"一二三", L"abcdefghij"}) {
            CZQEncrypt::XorEncrypt(pszText, szScrambled, 600);
            WideCharToMultiByte(CP_ACP, 0, szScrambled, -1, szAnsi, sizeof(szAnsi), nullptr, nullptr);
            Seeds.push_back(Input(ReadScrambledValue, 4, szAnsi));
            // The extra first character is the one RunScrambled drops with nSkip 1 before it asks
            // the model.
            std::string Fake = std::string("Q") + szAnsi;
            Seeds.push_back(Input(ReadFakeValue, 4, Fake.c_str()));
        }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0x2C, 0x3D, 0x0A0D, 0x5B, 0x3030, 0x39393939}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 2) return zqfuzz::Refused;
        const int nReader = Data[0] % ReaderCount;
        const WORD wMaxCount = kMaxCounts[Data[1] % (sizeof(kMaxCounts) / sizeof(kMaxCounts[0]))];
        // The bytes go in raw and may hold a line break, which ends the value early; the expected
        // value is therefore read back from the file instead of taken from Data.
        std::string File = "[S]\r\nK=";
        File.append(Data.begin() + 2, Data.end());
        File += "\r\n";
        HANDLE hFile = CreateFileW(m_Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            zqfuzz::Fail("cannot write the ini file");
            return zqfuzz::Refused;
        }
        DWORD dwWritten = 0;
        WriteFile(hFile, File.data(), (DWORD)File.size(), &dwWritten, nullptr);
        // Closed before the readers open the file, as the handle has write access that they might
        // not share.
        CloseHandle(hFile);

        // A new object for each input, so nothing kept from the former file can answer; the path
        // must be set again after it.
        m_Ini = CIniFile();
        m_Ini.SetIniFilePathFull(m_Path.c_str());
        if (nReader >= ReadScrambledValue) return RunScrambled(nReader == ReadFakeValue ? 1 : 0, wMaxCount);

        // The value as the platform reads it, in the reader's own buffer size.
        wchar_t szValue[64] = L"";
        GetPrivateProfileStringW(L"S", L"K", L"", szValue, 64, m_Path.c_str());
        const std::wstring Value = szValue;
        size_t nAt = 0;
        DWORD dwNumbers[4];
        for (DWORD& dw : dwNumbers) dw = NextNumber(Value, nAt);
        // Any text counts as a value, even without digits: "abc" must be accepted with all numbers
        // 0.
        const bool bExpected = !Value.empty();
        bool bGot = false;
        long lGot[4] = {-7, -7, -7, -7};
        int nCount = 4;
        switch (nReader) {
        case ReadRectValue: {
            RECT Rect;
            bGot = m_Ini.ReadRect(Rect, L"S", L"K");
            lGot[0] = Rect.left, lGot[1] = Rect.top, lGot[2] = Rect.right, lGot[3] = Rect.bottom;
            break;
        }
        case ReadPointValue: {
            POINT Point;
            bGot = m_Ini.ReadPoint(Point, L"S", L"K");
            lGot[0] = Point.x, lGot[1] = Point.y, nCount = 2;
            break;
        }
        case ReadSizeValue: {
            SIZE Size;
            bGot = m_Ini.ReadSize(Size, L"S", L"K");
            lGot[0] = Size.cx, lGot[1] = Size.cy, nCount = 2;
            break;
        }
        default: {
            // A start no masked colour can equal, so a reader that leaves it alone is noticed even
            // when 0 is expected.
            DWORD dwColor = 0xFFFFFFFF;
            bGot = m_Ini.ReadColor(dwColor, L"S", L"K");
            // Each number keeps its low byte, the first one highest: the seed 4294967295,256,-1
            // becomes 255, 0, 1, thus 0xFF0001.
            DWORD dwExpected = bExpected ? ((dwNumbers[0] & 0xFF) << 16) | ((dwNumbers[1] & 0xFF) << 8) |
                                               (dwNumbers[2] & 0xFF)
                                         : 0;
            if (bGot != bExpected || dwColor != dwExpected)
                zqfuzz::Fail("colour %d %06lx, expected %d %06lx", bGot, dwColor, bExpected, dwExpected);
            return bGot ? zqfuzz::Accepted : zqfuzz::Refused;
        }
        }
        if (bGot != bExpected) zqfuzz::Fail("reader said %d for a value of %u characters", bGot, (unsigned)Value.size());
        for (int i = 0; i < nCount; i++) {
            // A refused value must still set the numbers to 0. The cast turns 4294967295 into -1,
            // as long has 32 bits on Windows.
            long lExpected = bExpected ? (long)dwNumbers[i] : 0;
            if (lGot[i] != lExpected) {
                zqfuzz::Fail("number %d is %ld, expected %ld", i, lGot[i], lExpected);
                break;
            }
        }
        return bGot ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::Verdict RunScrambled(int nSkip, WORD wMaxCount) {
        wchar_t szRaw[1024] = L"";
        GetPrivateProfileStringW(L"S", L"K", L"", szRaw, 1024, m_Path.c_str());
        const std::wstring Raw = szRaw;
        std::wstring Plain;
        bool bExpected = false;
        // At least one character must remain after the skip: a lone "Q" with nSkip 1 is refused
        // without asking the model.
        if (Raw.size() > (size_t)nSkip) bExpected = zqfuzz::UnscrambleModel(Raw.substr(nSkip), wMaxCount, Plain);
        // The default is expected only for an empty or absent value; one that is there but does
        // not unscramble gives an empty text. c_str() ends the plain text at its first zero.
        std::wstring Expected = bExpected ? std::wstring(Plain.c_str()) : std::wstring(Raw.empty() ? L"dflt" : L"");
        // Leaves room for the terminator: size 8 keeps 7 characters, size 1 only the empty text.
        if (Expected.size() >= wMaxCount) Expected.resize(wMaxCount - 1);
        // The fill is not zero, so a terminator found later was written by the reader.
        wchar_t* pszResult = m_Result.Place(wMaxCount, 0x5A);
        const wchar_t* pszGot = nSkip ? m_Ini.ReadStringWithEncryptFake(L"S", L"K", pszResult, wMaxCount, L"dflt")
                                      : m_Ini.ReadStringWithEncrypt(L"S", L"K", pszResult, wMaxCount, L"dflt");
        if (pszGot != pszResult) zqfuzz::Fail("the reader returned another buffer");
        bool bTerminated = false;
        // Must pass before the comparison below, which would otherwise read on into the guard
        // page.
        for (WORD i = 0; i < wMaxCount && !bTerminated; i++) bTerminated = pszResult[i] == 0;
        if (!bTerminated) {
            zqfuzz::Fail("the result is not terminated inside %u characters", wMaxCount);
            return zqfuzz::Refused;
        }
        if (Expected != pszResult) zqfuzz::Fail("scrambled value read as something else (size %u)", wMaxCount);
        return bExpected ? zqfuzz::Accepted : zqfuzz::Refused;
    }

    std::wstring m_Path;
    CIniFile m_Ini;
    zqfuzz::GuardedBuffer<wchar_t> m_Result;
};

}  // namespace

ZQ_FUZZ_DRIVER(IniFileDriver)
