// CString: a UTF-16 string held as one pointer to its characters, with the
// usual MFC members (Format uses the C run-time's Windows printf rules).
#pragma once
#include "framework/FwDefs.h"
#include <stdarg.h>
#include <type_traits>

// Holds UTF-16 text behind a single pointer, with a small length record stored just in front of
// the characters. Handing the text to an API therefore costs only a pointer copy, while GetData
// steps back to reach the record. Format and AppendFormat pass each argument through fw::FormatArg
// before it enters a private variadic function. Comparisons work on the null-terminated characters
// and not on the stored length, so a null inside the text ends them early.
class CString;

namespace fw {
// What Format hands to the formatter for one argument: a CString goes as its
// characters (g++ would pass the object itself by hidden reference through
// "..."), everything else unchanged.
template <class T> inline decltype(auto) FormatArg(const T& value) {
    // True for CString itself and for classes derived from it. The pointer returned is the
    // argument's own buffer, so it lasts for the Format call, even for a temporary, and must not
    // be kept longer.
    if constexpr (std::is_base_of<CString, T>::value)
        return static_cast<const wchar_t*>(value);
    else
        return (value);
}
}

class FW_API CString {
public:
    CString();
    CString(const CString& s);
    CString(CString&& s) noexcept;
    CString(const wchar_t* psz);
    CString(const wchar_t* pch, int nLength);
    CString(const char* pszAnsi);            // ANSI (code page of the process)
    CString(wchar_t ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& s);
    CString& operator=(CString&& s) noexcept;
    CString& operator=(const wchar_t* psz);
    CString& operator=(const char* pszAnsi);
    CString& operator=(wchar_t ch);
    CString& operator+=(const CString& s);
    CString& operator+=(const wchar_t* psz);
    CString& operator+=(wchar_t ch);

    // No copy is made: the caller borrows the buffer and must fetch the pointer again after a
    // change to the string.
    operator const wchar_t*() const { return m_pszData; }
    const wchar_t* GetString() const { return m_pszData; }
    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();
    wchar_t GetAt(int i) const { return m_pszData[i]; }
    // Writes one character with no range check and leaves the length record alone. Setting index 2
    // of "abcd" to 0 makes Compare see "ab", though nDataLength is not updated.
    void SetAt(int i, wchar_t ch) { m_pszData[i] = ch; }
    wchar_t operator[](int i) const { return m_pszData[i]; }

    int Compare(const wchar_t* psz) const { return wcscmp(m_pszData, psz); }
    int CompareNoCase(const wchar_t* psz) const { return _wcsicmp(m_pszData, psz); }
    int Collate(const wchar_t* psz) const { return wcscoll(m_pszData, psz); }

    int Find(wchar_t ch, int nStart = 0) const;
    int Find(const wchar_t* psz, int nStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* pszSet) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const wchar_t* pszSet) const;
    CString SpanExcluding(const wchar_t* pszSet) const;
    CString Tokenize(const wchar_t* pszTokens, int& iStart) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* pszSet);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* pszSet);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* pszSet);
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);
    int Remove(wchar_t ch);
    int Insert(int nIndex, wchar_t ch);
    int Insert(int nIndex, const wchar_t* psz);
    int Delete(int nIndex, int nCount = 1);
    void Append(const wchar_t* psz, int nLength);
    void AppendChar(wchar_t ch) { *this += ch; }
    void SetString(const wchar_t* psz, int nLength);

    // CString arguments may be passed as they are for %s.
    template <class... Args> void Format(const wchar_t* pszFormat, const Args&... args) {
        // With a CString name, Format(L"%s %d", name, 3) calls FormatArgs with a const wchar_t*
        // and an int. Nothing converts an argument to suit its specifier, so the two must match.
        FormatArgs(pszFormat, fw::FormatArg(args)...);
    }
    template <class... Args> void AppendFormat(const wchar_t* pszFormat, const Args&... args) {
        AppendFormatArgs(pszFormat, fw::FormatArg(args)...);
    }
    void FormatV(const wchar_t* pszFormat, va_list args);
    BOOL LoadString(UINT nID);

    wchar_t* GetBuffer(int nMinBufLength = -1);
    wchar_t* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    BSTR AllocSysString() const;

private:
    void FormatArgs(const wchar_t* pszFormat, ...);
    void AppendFormatArgs(const wchar_t* pszFormat, ...);
    struct Data { int nDataLength; int nAllocLength; };
    // Steps back over one Data record from the first character. m_pszData must therefore point
    // just past such a header; aimed at a bare literal, this would read unrelated memory.
    Data* GetData() const { return reinterpret_cast<Data*>(m_pszData) - 1; }
    void Alloc(int nLength);
    void Assign(const wchar_t* pch, int nLength);
    void Reserve(int nLength);
    void Free();

    // The inline readers use this without a null test, so even an empty string needs a terminated
    // buffer here.
    wchar_t* m_pszData;
};

FW_API CString operator+(const CString& a, const CString& b);
FW_API CString operator+(const CString& a, const wchar_t* b);
FW_API CString operator+(const wchar_t* a, const CString& b);
FW_API CString operator+(const CString& a, wchar_t b);
FW_API CString operator+(wchar_t a, const CString& b);
inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
// The pointer overloads compare text. A built-in == on the converted pointers would compare
// addresses instead.
inline bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
inline bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const wchar_t* b) { return a.Compare(b) != 0; }
inline bool operator!=(const wchar_t* a, const CString& b) { return b.Compare(a) != 0; }
// Orders by character code, not by language or number: "Z" comes before "a", and "10" before "9".
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }

typedef CString CStringW;
