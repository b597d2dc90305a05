/*
 * Turns an IPv4 address into a country and an area text by a binary search over a database image
 * held in memory. The constructor and SetIPAddress store the address bytes and run LookupAddress,
 * which reads the whole file into a buffer, closes it and hands the buffer to the static
 * LookupData. LookupData checks the header and index bounds, finds the index record and follows
 * its offset to the place texts. Offsets taken from the file are read through CDataBaseImage,
 * which refuses those that leave the buffer.
 */
#include "hall/frame/IPLocation.h"
#include "hall/frame/GlobalUnits.h"
#include <vector>

namespace {

IPLOCATION_MESSAGE_BOX g_pfnMessageBox = ::MessageBoxW;

// Four bytes of start address followed by a three-byte offset of the place record.
const DWORD INDEX_RECORD_SIZE = 7;
const DWORD TEXT_MAX = 259;

// Bounded reads of the database image.
class CDataBaseImage {
public:
    // Keeps the pointer without copying, so the buffer must outlive this object.
    CDataBaseImage(const BYTE* pcbData, DWORD dwSize) : m_pcbData(pcbData), m_dwSize(dwSize) {}

    // A little-endian number of 1 to 4 bytes at dwOffset.
    bool ReadNumber(DWORD dwOffset, DWORD dwBytes, DWORD& dwValue) const {
        // The offset is checked first so that the subtraction cannot wrap. With 10 bytes of data,
        // offset 8 and 4 bytes wanted, 10 - 8 = 2 is too few and the read is refused; adding
        // offset and count instead could overflow.
        if (dwBytes < 1 || dwBytes > 4 || dwOffset > m_dwSize || m_dwSize - dwOffset < dwBytes) return false;
        dwValue = 0;
        // The lowest byte comes first: 10 02 00 (hex) gives 0x000210, which is 528.
        for (DWORD i = 0; i < dwBytes; i++) dwValue |= (DWORD)m_pcbData[dwOffset + i] << (8 * i);
        return true;
    }
    // A zero-terminated text at dwOffset, at most TEXT_MAX bytes of it;
    // *pdwLength = its bytes before the terminator.
    bool ReadText(DWORD dwOffset, CString& strText, DWORD* pdwLength) const {
        if (dwOffset >= m_dwSize) return false;
        DWORD dwLength = 0;
        while (dwOffset + dwLength < m_dwSize && m_pcbData[dwOffset + dwLength] != 0) dwLength++;
        if (dwOffset + dwLength >= m_dwSize) return false;  // no terminator before the end
        // This is the full length even when the text is cut to TEXT_MAX, because
        // ReadCountryAndArea uses it to find the area behind the country.
        if (pdwLength != nullptr) *pdwLength = dwLength;
        DWORD dwTaken = dwLength < TEXT_MAX ? dwLength : TEXT_MAX;
        strText.Empty();
        if (dwTaken > 0) {
            const char* pszBytes = reinterpret_cast<const char*>(m_pcbData + dwOffset);
            // With an explicit byte count the result has no terminator, so the buffer gets one
            // extra zeroed element.
            int nChars = MultiByteToWideChar(CP_ACP, 0, pszBytes, (int)dwTaken, nullptr, 0);
            if (nChars > 0) {
                std::vector<wchar_t> Chars(nChars + 1, 0);
                MultiByteToWideChar(CP_ACP, 0, pszBytes, (int)dwTaken, Chars.data(), nChars);
                strText = Chars.data();
            }
        }
        // An empty or unconvertible text becomes a placeholder and still counts as success; false
        // is kept for bad offsets and missing terminators.
        if (strText.IsEmpty()) strText = L"未知";
        return true;
    }
    // The area at A: redirected (mode 1 or 2) or inline.
    bool ReadArea(DWORD dwOffset, CString& strArea) const {
        DWORD dwMode = 0;
        if (!ReadNumber(dwOffset, 1, dwMode)) return false;
        if (dwMode == 1 || dwMode == 2) {
            DWORD dwTarget = 0;
            if (!ReadNumber(dwOffset + 1, 3, dwTarget)) return false;
            // The target is read as plain text, so an area is redirected at most once.
            return ReadText(dwTarget, strArea, nullptr);
        }
        return ReadText(dwOffset, strArea, nullptr);
    }
    // Country and area at a position: byte 2 redirects the country (the area
    // follows the redirection), otherwise both are inline.
    bool ReadCountryAndArea(DWORD dwOffset, CString& strCountry, CString& strArea) const {
        DWORD dwMode = 0;
        if (!ReadNumber(dwOffset, 1, dwMode)) return false;
        if (dwMode == 2) {
            DWORD dwCountry = 0;
            if (!ReadNumber(dwOffset + 1, 3, dwCountry)) return false;
            // The mode byte and its 3-byte offset take 4 bytes: with the mode at 100, the country
            // offset is at 101 to 103 and the area starts at 104.
            return ReadText(dwCountry, strCountry, nullptr) && ReadArea(dwOffset + 4, strArea);
        }
        DWORD dwLength = 0;
        // The added 1 steps over the terminator: a 3-byte country at 100 ends with its zero at
        // 103, and the area starts at 104.
        return ReadText(dwOffset, strCountry, &dwLength) && ReadArea(dwOffset + dwLength + 1, strArea);
    }
    // Country and area of the place data at P; byte 1 moves both elsewhere.
    bool ReadPlace(DWORD dwOffset, CString& strCountry, CString& strArea) const {
        DWORD dwMode = 0;
        if (!ReadNumber(dwOffset, 1, dwMode)) return false;
        if (dwMode == 1) {
            DWORD dwTarget = 0;
            if (!ReadNumber(dwOffset + 1, 3, dwTarget)) return false;
            // The target may open with mode 2, but a second mode 1 is not followed. No reader
            // calls itself, so offsets that point back at each other cannot cause an endless loop.
            return ReadCountryAndArea(dwTarget, strCountry, strArea);
        }
        return ReadCountryAndArea(dwOffset, strCountry, strArea);
    }

private:
    const BYTE* m_pcbData;
    DWORD m_dwSize;
};

}  // namespace

void CIPLocation::SetMessageBoxFunction(IPLOCATION_MESSAGE_BOX pfnMessageBox) {
    // Null puts the system's message box back.
    g_pfnMessageBox = pfnMessageBox != nullptr ? pfnMessageBox : ::MessageBoxW;
}

bool CIPLocation::LookupData(const BYTE* pcbData, DWORD dwSize, DWORD dwAddress, CString& strCountry,
                             CString& strArea) {
    if (pcbData == nullptr) return false;
    CDataBaseImage Image(pcbData, dwSize);
    DWORD dwFirst = 0, dwLast = 0;
    if (!Image.ReadNumber(0, 4, dwFirst) || !Image.ReadNumber(4, 4, dwLast)) return false;
    // The index must lie behind the 8-byte header, and dwLast is the offset of the last record
    // itself, not of the index's end. With dwFirst 8 and dwLast 22 there are three records, at 8,
    // 15 and 22.
    if (dwFirst < 8 || dwLast < dwFirst || (dwLast - dwFirst) % INDEX_RECORD_SIZE != 0) return false;
    // The last record needs its full 7 bytes too. The search below relies on this and ignores the
    // result of its reads.
    if (dwLast > dwSize || dwSize - dwLast < INDEX_RECORD_SIZE) return false;

    // The last index record whose start address is not above the address,
    // over the whole inclusive index; an address below the first range takes
    // the first record.
    DWORD dwLow = 0, dwHigh = (dwLast - dwFirst) / INDEX_RECORD_SIZE;
    while (dwLow < dwHigh) {
        // The middle is rounded up because dwLow may be set to dwMid. With 0 and 1 left it gives
        // 1; rounding down would give 0 and the loop could stay there for ever.
        DWORD dwMid = dwLow + (dwHigh - dwLow + 1) / 2;
        DWORD dwStart = 0;
        Image.ReadNumber(dwFirst + dwMid * INDEX_RECORD_SIZE, 4, dwStart);
        if (dwStart > dwAddress)
            dwHigh = dwMid - 1;
        else
            dwLow = dwMid;
    }
    DWORD dwRecord = 0;
    if (!Image.ReadNumber(dwFirst + dwLow * INDEX_RECORD_SIZE + 4, 3, dwRecord)) return false;
    if (dwRecord == 0) return false;
    DWORD dwEnd = 0;
    if (!Image.ReadNumber(dwRecord, 4, dwEnd)) return false;
    CString strNewCountry, strNewArea;
    // The place data starts behind the record's first four bytes. It goes into local strings, so a
    // failure between country and area leaves the caller's texts alone.
    if (!Image.ReadPlace(dwRecord + 4, strNewCountry, strNewArea)) return false;
    strCountry = strNewCountry;
    strArea = strNewArea;
    return true;
}

CIPLocation::CIPLocation(const BYTE cbAddress[4]) : CIPLocation(cbAddress, nullptr) {}

CIPLocation::CIPLocation(const BYTE cbAddress[4], const wchar_t* pszDataBase)
    : m_dwFirstIndex(0), m_dwLastIndex(0), m_hDataBase(INVALID_HANDLE_VALUE) {
    memcpy(m_cbAddress, cbAddress, 4);
    m_szDataBase[0] = 0;
    if (pszDataBase != nullptr) {
        _snwprintf(m_szDataBase, MAX_PATH - 1, L"%s", pszDataBase);
    } else {
        wchar_t szFolder[MAX_PATH] = L"";
        const wchar_t* pszFolder = g_GlobalUnits.GetProgramDirectory();
        // If neither source gives a folder, the bare file name remains and is resolved against the
        // current directory.
        if (pszFolder[0] == 0 && GetProgramFolder(szFolder, MAX_PATH)) pszFolder = szFolder;
        _snwprintf(m_szDataBase, MAX_PATH - 1, L"%sZQWry.Dat", pszFolder);
    }
    // _snwprintf writes no terminator when the text fills the count, so the last element is set by
    // hand.
    m_szDataBase[MAX_PATH - 1] = 0;
    LookupAddress();
}

CIPLocation::~CIPLocation() { CloseDataBase(); }

void CIPLocation::SetIPAddress(const BYTE cbAddress[4]) {
    memcpy(m_cbAddress, cbAddress, 4);
    CloseDataBase();
    LookupAddress();
}

void CIPLocation::CloseDataBase() {
    if (m_hDataBase != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hDataBase);
        // The reset makes a repeated call harmless, so the destructor can call this after a lookup
        // has already closed the file.
        m_hDataBase = INVALID_HANDLE_VALUE;
    }
}

void CIPLocation::LookupAddress() {
    // The share mode is 0, so the open also fails while another handle holds the file.
    m_hDataBase = CreateFileW(m_szDataBase, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hDataBase == INVALID_HANDLE_VALUE) {
        g_pfnMessageBox(nullptr, L"无法打开文件，请检查文件路径是否正确", L"打开数据库失败", MB_OK);
        return;
    }
    LARGE_INTEGER Size;
    std::vector<BYTE> Data;
    // At least the 8-byte header must be there, and the upper limit keeps the size within a DWORD
    // for ReadFile and LookupData.
    if (GetFileSizeEx(m_hDataBase, &Size) && Size.QuadPart >= 8 && Size.QuadPart <= MAX_DATABASE_SIZE) {
        Data.resize((size_t)Size.QuadPart);
        DWORD dwRead = 0;
        // A short read counts as a failure; the emptied buffer then ends the lookup at the size
        // test below, without a message.
        if (!ReadFile(m_hDataBase, Data.data(), (DWORD)Data.size(), &dwRead, nullptr) || dwRead != Data.size())
            Data.clear();
    }
    CloseDataBase();
    if (Data.size() < 8) return;
    memcpy(&m_dwFirstIndex, &Data[0], 4);
    memcpy(&m_dwLastIndex, &Data[4], 4);
    DWORD dwAddress = ((DWORD)m_cbAddress[0] << 24) | ((DWORD)m_cbAddress[1] << 16) |
                      ((DWORD)m_cbAddress[2] << 8) | (DWORD)m_cbAddress[3];
    LookupData(Data.data(), (DWORD)Data.size(), dwAddress, m_strCountry, m_strArea);
}
