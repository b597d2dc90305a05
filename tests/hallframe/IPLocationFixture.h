// The place database fixture: a builder (records first, then the index) and
// one database with every record form (inline texts, country redirected,
// both redirected, area redirected, empty and over-long texts, GBK text).
// Shared by the lobby's tests and the place database's fuzz driver.
#pragma once
#include <windows.h>
#include <string.h>
#include <string>
#include <utility>
#include <vector>

namespace iplocationtest {

typedef std::vector<BYTE> Bytes;

inline DWORD IP(BYTE a, BYTE b, BYTE c, BYTE d) { return ((DWORD)a << 24) | ((DWORD)b << 16) | ((DWORD)c << 8) | d; }

// Builds a database: records first, then the index.
class CFixture {
public:
    CFixture() : m_Data(8, 0) {}
    DWORD Here() const { return (DWORD)m_Data.size(); }
    void Number(DWORD dwValue, int nBytes) {
        for (int i = 0; i < nBytes; i++) m_Data.push_back((BYTE)(dwValue >> (8 * i)));
    }
    // A GBK text and its terminator; its offset.
    DWORD Text(const wchar_t* pszText) {
        DWORD dwAt = Here();
        char szBytes[512] = "";
        int n = WideCharToMultiByte(936, 0, pszText, -1, szBytes, sizeof(szBytes), nullptr, nullptr);
        m_Data.insert(m_Data.end(), szBytes, szBytes + (n > 0 ? n : 1));
        if (n <= 0) m_Data.back() = 0;
        return dwAt;
    }
    DWORD Bytes8(const std::string& s) {
        DWORD dwAt = Here();
        m_Data.insert(m_Data.end(), s.begin(), s.end());
        m_Data.push_back(0);
        return dwAt;
    }
    void Redirect(BYTE cbMode, DWORD dwOffset) {
        m_Data.push_back(cbMode);
        Number(dwOffset, 3);
    }
    // Starts a record of the range [start, end]; the place data follow.
    void Range(DWORD dwStart, DWORD dwEnd) {
        m_Index.push_back({dwStart, Here()});
        Number(dwEnd, 4);
    }
    Bytes Finish() {
        DWORD dwFirst = Here();
        for (const auto& Entry : m_Index) {
            Number(Entry.first, 4);
            Number(Entry.second, 3);
        }
        DWORD dwLast = Here() - 7;
        memcpy(&m_Data[0], &dwFirst, 4);
        memcpy(&m_Data[4], &dwLast, 4);
        return m_Data;
    }

private:
    Bytes m_Data;
    std::vector<std::pair<DWORD, DWORD>> m_Index;
};

inline Bytes BuildFixture() {
    CFixture F;
    // Shared texts that redirections point at.
    DWORD dwLan = F.Text(L"局域网");
    DWORD dwPrivate = F.Text(L"私有地址");
    DWORD dwBoth = F.Here();  // a country and an area stored together
    F.Text(L"美国");
    F.Text(L"加州");
    DWORD dwBothRedirected = F.Here();  // country redirected again, area inline
    F.Redirect(2, dwLan);
    F.Text(L"测试网");
    DWORD dwAreaOne = F.Text(L"区域一");

    F.Range(IP(1, 0, 0, 0), IP(1, 255, 255, 255));  // inline country and area
    F.Text(L"中国");
    F.Text(L"北京市");
    F.Range(IP(10, 0, 0, 0), IP(10, 255, 255, 255));  // country redirected, area redirected
    F.Redirect(2, dwLan);
    F.Redirect(2, dwPrivate);
    F.Range(IP(20, 0, 0, 0), IP(20, 0, 0, 255));  // both redirected to inline texts
    F.Redirect(1, dwBoth);
    F.Range(IP(30, 0, 0, 0), IP(30, 255, 255, 255));  // both redirected, country once more
    F.Redirect(1, dwBothRedirected);
    F.Range(IP(40, 0, 0, 0), IP(40, 255, 255, 255));  // empty texts
    F.Text(L"");
    F.Text(L"");
    F.Range(IP(50, 0, 0, 0), IP(50, 255, 255, 255));  // inline country, area redirected by mode 1
    F.Text(L"日本");
    F.Redirect(1, dwAreaOne);
    F.Range(IP(60, 0, 0, 0), IP(60, 255, 255, 255));  // a 300-byte country
    F.Bytes8(std::string(300, 'A'));
    F.Text(L"长");
    F.Range(IP(200, 0, 0, 0), IP(255, 255, 255, 255));  // the last range
    F.Text(L"最后一段");
    F.Text(L"末尾");
    return F.Finish();
}

}  // namespace iplocationtest
