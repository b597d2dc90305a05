// The place database "ZQWry.Dat" read from a memory image with
// CIPLocation::LookupData, and now and then from a file through CIPLocation
// as the lobby opens it. A refused image leaves both texts as they were; an
// accepted one gives the texts a reference reading finds (compared where
// the index is sorted, which is what the lookup's search needs). Seeds: the
// fixture of the lobby's tests and the demo database of the build.
// An input is a mode byte, the address (first octet first) and the image.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/frame/IPLocation.h"
#include "hallframe/IPLocationFixture.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

// Set before the lookup, so that a refused image that touches either text, or swaps the two, is
// noticed in Run.
const wchar_t kCountryBefore[] = L"国家之前", kAreaBefore[] = L"地区之前";

using iplocationtest::IP;

// ---- the reference reading ----

struct RefReader {
    const Bytes& Data;
    // Reads 1 to 4 bytes, the lowest first, so 10 02 00 gives 0x210. Past the end of the image it
    // returns false and leaves dw alone.
    bool Number(size_t nAt, int nBytes, DWORD& dw) const {
        if (nAt + nBytes > Data.size()) return false;
        dw = 0;
        for (int i = 0; i < nBytes; i++) dw |= (DWORD)Data[nAt + i] << (8 * i);
        return true;
    }
    // A terminated text, its first 259 bytes as GBK; empty reads as "未知".
    bool Text(size_t nAt, std::wstring& Text, size_t* pnLength = nullptr) const {
        size_t nEnd = nAt;
        while (nEnd < Data.size() && Data[nEnd] != 0) nEnd++;
        // Also catches an nAt past the end, since the loop above then does not run. A text must
        // have its zero inside the image.
        if (nEnd >= Data.size()) return false;
        // The full length, not the 259 bytes kept, because CountryAndArea finds the area behind
        // the terminator: a country of 5 bytes at 100 puts the area at 106.
        if (pnLength) *pnLength = nEnd - nAt;
        const int nTaken = (int)std::min<size_t>(nEnd - nAt, 259);
        Text.clear();
        if (nTaken > 0) {
            // With a length given, MultiByteToWideChar adds no terminator; the spare zero element
            // ends the text.
            std::vector<wchar_t> Chars(nTaken * 2 + 1, 0);
            MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(&Data[nAt]), nTaken, Chars.data(), nTaken * 2);
            Text = Chars.data();
        }
        if (Text.empty()) Text = L"未知";
        return true;
    }
    bool Area(size_t nAt, std::wstring& Area) const {
        DWORD dwMode, dwTo;
        if (!Number(nAt, 1, dwMode)) return false;
        // The 3-byte offset is followed once: its target is read as text even if it starts with 1
        // or 2.
        if (dwMode == 1 || dwMode == 2) return Number(nAt + 1, 3, dwTo) && Text(dwTo, Area);
        return Text(nAt, Area);
    }
    // On false the strings may be half filled, for example when the country was read and the area
    // is out of range; Run compares them only when both sides accepted.
    bool CountryAndArea(size_t nAt, std::wstring& Country, std::wstring& Area) const {
        DWORD dwMode, dwTo;
        if (!Number(nAt, 1, dwMode)) return false;
        if (dwMode == 2) return Number(nAt + 1, 3, dwTo) && Text(dwTo, Country) && this->Area(nAt + 4, Area);
        size_t nLength = 0;
        return Text(nAt, Country, &nLength) && this->Area(nAt + nLength + 1, Area);
    }
    // false: refused; bCompared false when the index is not sorted.
    bool Lookup(DWORD dwAddress, std::wstring& Country, std::wstring& Area, bool& bCompared) const {
        bCompared = true;
        DWORD dwFirst, dwLast;
        if (!Number(0, 4, dwFirst) || !Number(4, 4, dwLast)) return false;
        // dwLast is the start of the last 7-byte record, so 7 more bytes must exist; the sum is
        // 64-bit because a dwLast near 0xFFFFFFFF would wrap to a small number. With 8 and 22
        // there are (22 - 8) / 7 + 1 = 3 records.
        if (dwFirst < 8 || dwLast < dwFirst || (dwLast - dwFirst) % 7 != 0 || (unsigned long long)dwLast + 7 > Data.size()) return false;
        const size_t nRecords = (dwLast - dwFirst) / 7 + 1;
        size_t nPick = 0;
        DWORD dwPrevious = 0;
        for (size_t r = 0; r < nRecords; r++) {
            DWORD dwStart;
            Number(dwFirst + r * 7, 4, dwStart);
            if (dwStart < dwPrevious) bCompared = false;
            dwPrevious = dwStart;
            // Keeps the last record starting at or below the address: starts 0, 100, 200 and
            // address 150 pick record 1. Record 0 stays the choice even when the address lies
            // below its start.
            if (r > 0 && dwStart <= dwAddress) nPick = r;
        }
        DWORD dwRecord, dwEnd, dwMode, dwTo;
        Number(dwFirst + nPick * 7 + 4, 3, dwRecord);
        // The record opens with a 4-byte end address, read only to prove that it lies in the
        // image; it is not held against dwAddress.
        if (dwRecord == 0 || !Number(dwRecord, 4, dwEnd) || !Number(dwRecord + 4, 1, dwMode)) return false;
        // Mode 1 moves country and area together, and the target may itself begin with mode 2.
        // Otherwise the byte just read as the mode is already part of the country, so reading
        // resumes at + 4, not + 5.
        if (dwMode == 1) return Number(dwRecord + 5, 3, dwTo) && CountryAndArea(dwTo, Country, Area);
        return CountryAndArea(dwRecord + 4, Country, Area);
    }
};

// Takes the place of the message box, which would hold the run until somebody clicks; a box counts
// as a fault of the input.
int WINAPI NoBox(HWND, LPCWSTR pszText, LPCWSTR, UINT) {
    zqfuzz::Fail("a message box: %ls", pszText);
    return IDOK;
}

class IPLocationDriver : public zqfuzz::Driver {
public:
    IPLocationDriver() : m_Pages(65536 + 16), m_Address(4) {}

    bool Start() override {
        CIPLocation::SetMessageBoxFunction(NoBox);
        wchar_t szFolder[MAX_PATH];
        GetTempPathW(MAX_PATH, szFolder);
        wchar_t szPath[MAX_PATH];
        _snwprintf(szPath, MAX_PATH - 1, L"%sZQFuzzWry%lu.Dat", szFolder, GetCurrentProcessId());
        szPath[MAX_PATH - 1] = 0;
        m_Path = szPath;
        return true;
    }
    ~IPLocationDriver() override { DeleteFileW(m_Path.c_str()); }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> Images = {iplocationtest::BuildFixture()};
        // The demo database the build makes (the tests run in build/tests).
        HANDLE hFile = CreateFileW(L"..\\bin\\ZQWry.Dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            Bytes Demo(65536);
            DWORD dwRead = 0;
            if (ReadFile(hFile, Demo.data(), (DWORD)Demo.size(), &dwRead, nullptr) && dwRead >= 8) {
                Demo.resize(dwRead);
                Images.push_back(Demo);
            }
            CloseHandle(hFile);
        }
        std::vector<Bytes> Seeds;
        const DWORD dwAddresses[] = {IP(0, 0, 0, 1), IP(1, 0, 0, 0), IP(10, 1, 2, 3), IP(20, 0, 0, 0), IP(30, 9, 9, 9),
                                     IP(40, 0, 0, 1), IP(50, 1, 1, 1), IP(60, 0, 0, 0), IP(192, 168, 1, 1), IP(255, 255, 255, 255)};
        BYTE cbMode = 0;
        for (const Bytes& Image : Images)
            for (DWORD dw : dwAddresses) {
                // The mode runs on across the images: ten addresses each, so two images give 0 to
                // 19 and only the first seed takes the file path of Run.
                Bytes Data = {cbMode++, (BYTE)(dw >> 24), (BYTE)(dw >> 16), (BYTE)(dw >> 8), (BYTE)dw};
                Data.insert(Data.end(), Image.begin(), Image.end());
                Seeds.push_back(Data);
            }
        return Seeds;
    }
    std::vector<DWORD> Bounds() override { return {0, 7, 8, 15, 259, 260, 0x10000, 0xFFFFFF, 0xFFFFFFFF}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (Input.size() < 5) return zqfuzz::Refused;
        const BYTE cbMode = Input[0];
        const BYTE cbAddress[4] = {Input[1], Input[2], Input[3], Input[4]};
        const DWORD dwAddress = IP(cbAddress[0], cbAddress[1], cbAddress[2], cbAddress[3]);
        const Bytes Image(Input.begin() + 5, Input.end());

        std::wstring Country, Area;
        bool bCompared = true;
        const bool bExpected = RefReader{Image}.Lookup(dwAddress, Country, Area, bCompared);

        // An empty image yields the guard page's own address, so reading even its first byte
        // faults.
        BYTE* pImage = m_Pages.Place(Image.size(), 0);
        if (!Image.empty()) memcpy(pImage, Image.data(), Image.size());
        CString strCountry = kCountryBefore, strArea = kAreaBefore;
        const bool bGot = CIPLocation::LookupData(pImage, (DWORD)Image.size(), dwAddress, strCountry, strArea);
        if (!bGot) {
            if (wcscmp(strCountry, kCountryBefore) != 0 || wcscmp(strArea, kAreaBefore) != 0)
                zqfuzz::Fail("a refused image changed the texts");
        } else if (strCountry.IsEmpty() || strArea.IsEmpty()) {
            zqfuzz::Fail("an empty text was given");
        }
        // On an unsorted index a search may settle on another record than the scan of Lookup, so
        // only the checks above apply.
        if (bCompared) {
            if (bGot != bExpected) zqfuzz::Fail("lookup answered %d, expected %d", bGot, bExpected);
            else if (bGot && (Country != (const wchar_t*)strCountry || Area != (const wchar_t*)strArea))
                zqfuzz::Fail("the place read as something else");
        }

        // Through the file as the lobby reads it, now and then (a file write
        // each time).
        if (cbMode % 32 == 0) {
            if (zqfuzz::WriteBytes(m_Path, Image.data(), Image.size())) {
                BYTE* pcbAddress = m_Address.Place(4, 0);
                memcpy(pcbAddress, cbAddress, 4);
                // Held against the result of LookupData, not the reference, so this also covers
                // unsorted indexes. After a refusal both texts must be empty.
                CIPLocation Location(pcbAddress, m_Path.c_str());
                const std::wstring FileCountry = bGot ? (const wchar_t*)strCountry : L"";
                const std::wstring FileArea = bGot ? (const wchar_t*)strArea : L"";
                if (FileCountry != (const wchar_t*)Location.GetCountry() || FileArea != (const wchar_t*)Location.GetArea())
                    zqfuzz::Fail("the file gave another place than its image");
            }
        }
        return bGot ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Pages, m_Address;
    std::wstring m_Path;
};

}  // namespace

ZQ_FUZZ_DRIVER(IPLocationDriver)
