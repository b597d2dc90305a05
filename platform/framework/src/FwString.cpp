// CString implementation: one heap block, a small header before the characters.
#include "framework/FwString.h"
#include "framework/FwModule.h"
#include <oleauto.h>
#include <new>

namespace {
// One static block stands for the empty string, so empty strings need no heap. It is recognised by
// its address and must not be written to or freed; methods that change characters first make sure
// they have a heap buffer or a nonzero length.
struct EmptyBlock { int nDataLength; int nAllocLength; wchar_t ch; };
EmptyBlock g_Empty = { 0, 0, 0 };
wchar_t* EmptyData() { return &g_Empty.ch; }

// wcschr also matches the terminator of the set, so a zero character has to be ruled out
// separately.
bool InSet(wchar_t ch, const wchar_t* set) { return ch != 0 && wcschr(set, ch) != nullptr; }
}

CString::CString() : m_pszData(EmptyData()) {}
CString::CString(const CString& s) : m_pszData(EmptyData()) { Assign(s.m_pszData, s.GetLength()); }
// Takes over the buffer without copying; the source goes back to the shared empty block, so its
// destructor frees nothing.
CString::CString(CString&& s) noexcept : m_pszData(s.m_pszData) { s.m_pszData = EmptyData(); }
CString::CString(const wchar_t* psz) : m_pszData(EmptyData()) {
    // A pointer made with MAKEINTRESOURCE holds an id, not an address, and is loaded from the
    // string table. Null also passes IS_INTRESOURCE, hence the earlier test.
    if (psz != nullptr && IS_INTRESOURCE(psz)) { LoadString((UINT)(UINT_PTR)psz); return; }
    if (psz != nullptr) Assign(psz, (int)wcslen(psz));
}
CString::CString(const wchar_t* pch, int nLength) : m_pszData(EmptyData()) {
    if (pch != nullptr && nLength > 0) Assign(pch, nLength);
}
CString::CString(const char* pszAnsi) : m_pszData(EmptyData()) { *this = pszAnsi; }
CString::CString(wchar_t ch, int nRepeat) : m_pszData(EmptyData()) {
    if (nRepeat > 0) {
        Alloc(nRepeat);
        for (int i = 0; i < nRepeat; i++) m_pszData[i] = ch;
    }
}
CString::~CString() { Free(); }

void CString::Free() {
    // Resetting the pointer afterwards makes a repeated Free harmless and keeps the object usable
    // as an empty string.
    if (m_pszData != EmptyData()) free(GetData());
    m_pszData = EmptyData();
}

// Makes a fresh buffer of nLength characters (content undefined, terminated).
void CString::Alloc(int nLength) {
    // The old buffer goes first, so if malloc fails the string is left empty but valid. Callers
    // must not pass characters that live in this buffer.
    Free();
    if (nLength <= 0) return;
    Data* p = static_cast<Data*>(malloc(sizeof(Data) + (nLength + 1) * sizeof(wchar_t)));
    if (p == nullptr) throw std::bad_alloc();
    p->nDataLength = nLength;
    p->nAllocLength = nLength;
    m_pszData = reinterpret_cast<wchar_t*>(p + 1);
    m_pszData[nLength] = 0;
}

// Grows the buffer to hold at least nLength characters, keeping the content.
void CString::Reserve(int nLength) {
    int nOld = GetLength();
    if (m_pszData != EmptyData() && GetData()->nAllocLength >= nLength) return;
    int nAlloc = nLength;
    // Doubling keeps repeated appends cheap. With length 20 and a full buffer, a request for 21
    // allocates 40; small requests are raised to 16.
    if (nAlloc < nOld * 2) nAlloc = nOld * 2;
    if (nAlloc < 16) nAlloc = 16;
    Data* p = static_cast<Data*>(malloc(sizeof(Data) + (nAlloc + 1) * sizeof(wchar_t)));
    if (p == nullptr) throw std::bad_alloc();
    wchar_t* pNew = reinterpret_cast<wchar_t*>(p + 1);
    // The extra character carries the terminator over, and for the shared empty block it is the
    // only one copied. The old buffer is freed after this, so a failed allocation leaves the
    // string as it was.
    memcpy(pNew, m_pszData, (nOld + 1) * sizeof(wchar_t));
    p->nDataLength = nOld;
    p->nAllocLength = nAlloc;
    Free();
    m_pszData = pNew;
}

void CString::Assign(const wchar_t* pch, int nLength) {
    if (nLength <= 0) { Empty(); return; }
    // Alloc would free the source before it was read, so a piece of this string is first copied to
    // a buffer of its own and then moved in.
    if (pch >= m_pszData && pch <= m_pszData + GetLength()) {   // a part of itself
        CString copy(pch, nLength);
        *this = static_cast<CString&&>(copy);
        return;
    }
    // A large enough buffer is kept, so its capacity may exceed the new length, which is why the
    // length is set below for both branches.
    if (m_pszData != EmptyData() && GetData()->nAllocLength >= nLength) {
        memmove(m_pszData, pch, nLength * sizeof(wchar_t));
    } else {
        Alloc(nLength);
        memcpy(m_pszData, pch, nLength * sizeof(wchar_t));
    }
    GetData()->nDataLength = nLength;
    m_pszData[nLength] = 0;
}

int CString::GetLength() const { return m_pszData == EmptyData() ? 0 : GetData()->nDataLength; }
// Gives up the buffer as well as the content; capacity does not survive emptying.
void CString::Empty() { Free(); }

CString& CString::operator=(const CString& s) { if (this != &s) Assign(s.m_pszData, s.GetLength()); return *this; }
CString& CString::operator=(CString&& s) noexcept {
    if (this != &s) { Free(); m_pszData = s.m_pszData; s.m_pszData = EmptyData(); }
    return *this;
}
CString& CString::operator=(const wchar_t* psz) {
    if (psz == nullptr) Empty(); else Assign(psz, (int)wcslen(psz));
    return *this;
}
CString& CString::operator=(const char* pszAnsi) {
    Empty();
    if (pszAnsi == nullptr || *pszAnsi == 0) return *this;
    // With -1 the count includes the terminator: "abc" gives 4, so 3 characters are allocated and
    // the second call fills all 4 places. A result of 0 is a failure and 1 is an empty text; both
    // leave the string empty.
    int n = MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, nullptr, 0);
    if (n <= 1) return *this;
    Alloc(n - 1);
    MultiByteToWideChar(CP_ACP, 0, pszAnsi, -1, m_pszData, n);
    return *this;
}
CString& CString::operator=(wchar_t ch) { Assign(&ch, 1); return *this; }

void CString::SetString(const wchar_t* psz, int nLength) { Assign(psz, nLength); }

void CString::Append(const wchar_t* psz, int nLength) {
    if (psz == nullptr || nLength <= 0) return;
    int nOld = GetLength();
    // Reserve may free the buffer psz points into, as in s += s, so the piece is copied out first.
    // The nested call sees a foreign buffer and doesn't come back here.
    if (psz >= m_pszData && psz <= m_pszData + nOld) {
        CString copy(psz, nLength);
        Append(copy.m_pszData, nLength);
        return;
    }
    Reserve(nOld + nLength);
    memcpy(m_pszData + nOld, psz, nLength * sizeof(wchar_t));
    GetData()->nDataLength = nOld + nLength;
    m_pszData[nOld + nLength] = 0;
}
CString& CString::operator+=(const CString& s) { Append(s.m_pszData, s.GetLength()); return *this; }
CString& CString::operator+=(const wchar_t* psz) { if (psz) Append(psz, (int)wcslen(psz)); return *this; }
CString& CString::operator+=(wchar_t ch) { Append(&ch, 1); return *this; }

int CString::Find(wchar_t ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    const wchar_t* p = wcschr(m_pszData + nStart, ch);
    // The index counts from the start of the string, not from nStart. Zero is refused because
    // wcschr would otherwise report the terminator as a match.
    return (p == nullptr || ch == 0) ? -1 : (int)(p - m_pszData);
}
int CString::Find(const wchar_t* psz, int nStart) const {
    // Unlike the character search, nStart may equal the length, where an empty psz is still found.
    if (psz == nullptr || nStart < 0 || nStart > GetLength()) return -1;
    const wchar_t* p = wcsstr(m_pszData + nStart, psz);
    return p == nullptr ? -1 : (int)(p - m_pszData);
}
int CString::ReverseFind(wchar_t ch) const {
    const wchar_t* p = wcsrchr(m_pszData, ch);
    return (p == nullptr || ch == 0) ? -1 : (int)(p - m_pszData);
}
int CString::FindOneOf(const wchar_t* pszSet) const {
    if (pszSet == nullptr) return -1;
    const wchar_t* p = wcspbrk(m_pszData, pszSet);
    return p == nullptr ? -1 : (int)(p - m_pszData);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }
CString CString::Mid(int nFirst, int nCount) const {
    int n = GetLength();
    // Out-of-range arguments are clamped, not refused: on "hello", Mid(3, 10) gives "lo" and
    // Mid(9, 1) gives an empty string. nFirst must be clamped before n - nFirst is used, so that
    // the remainder can't be negative.
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst > n) nFirst = n;
    if (nCount > n - nFirst) nCount = n - nFirst;
    return CString(m_pszData + nFirst, nCount);
}
CString CString::Left(int nCount) const { return Mid(0, nCount); }
CString CString::Right(int nCount) const {
    int n = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > n) nCount = n;
    return CString(m_pszData + n - nCount, nCount);
}
CString CString::SpanIncluding(const wchar_t* pszSet) const { return Left((int)wcsspn(m_pszData, pszSet)); }
CString CString::SpanExcluding(const wchar_t* pszSet) const { return Left((int)wcscspn(m_pszData, pszSet)); }

// Call repeatedly with the same iStart, beginning at 0, until it becomes -1. On "a,b" with "," the
// calls return "a" (iStart 2), "b" (iStart 4), then an empty string with -1.
CString CString::Tokenize(const wchar_t* pszTokens, int& iStart) const {
    int n = GetLength();
    if (iStart < 0 || iStart >= n) { iStart = -1; return CString(); }
    if (pszTokens == nullptr || *pszTokens == 0) { CString r = Mid(iStart); iStart = n; return r; }
    const wchar_t* p = m_pszData + iStart;
    // Leading separators are skipped as a run, so ",,a" yields "a" and no empty tokens.
    p += wcsspn(p, pszTokens);
    if (*p == 0) { iStart = -1; return CString(); }
    int len = (int)wcscspn(p, pszTokens);
    int first = (int)(p - m_pszData);
    // Steps over the separator that ended the token. After the last token this may pass the end by
    // one, which the range check of the next call catches.
    iStart = first + len + 1;
    return CString(p, len);
}

// The length test keeps the shared empty block out of the in-place conversion.
CString& CString::MakeUpper() { if (GetLength()) CharUpperBuffW(m_pszData, GetLength()); return *this; }
CString& CString::MakeLower() { if (GetLength()) CharLowerBuffW(m_pszData, GetLength()); return *this; }
CString& CString::MakeReverse() {
    for (int i = 0, j = GetLength() - 1; i < j; i++, j--) { wchar_t t = m_pszData[i]; m_pszData[i] = m_pszData[j]; m_pszData[j] = t; }
    return *this;
}

static const wchar_t kWhite[] = L" \t\r\n\v\f";
CString& CString::TrimLeft(const wchar_t* pszSet) {
    int n = GetLength(), i = 0;
    while (i < n && InSet(m_pszData[i], pszSet)) i++;
    if (i > 0) Delete(0, i);
    return *this;
}
CString& CString::TrimRight(const wchar_t* pszSet) {
    int n = GetLength();
    while (n > 0 && InSet(m_pszData[n - 1], pszSet)) n--;
    // Cuts in place and keeps the buffer; the test also avoids writing to the shared block when
    // nothing was trimmed.
    if (n < GetLength()) { GetData()->nDataLength = n; m_pszData[n] = 0; }
    if (n == 0) Empty();
    return *this;
}
CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }
CString& CString::TrimLeft(wchar_t ch) { wchar_t s[2] = { ch, 0 }; return TrimLeft(s); }
CString& CString::TrimRight(wchar_t ch) { wchar_t s[2] = { ch, 0 }; return TrimRight(s); }
// Trimming the right end first leaves fewer characters for TrimLeft to shift down.
CString& CString::Trim() { TrimRight(); return TrimLeft(); }
CString& CString::Trim(wchar_t ch) { TrimRight(ch); return TrimLeft(ch); }
CString& CString::Trim(const wchar_t* pszSet) { TrimRight(pszSet); return TrimLeft(pszSet); }

int CString::Replace(wchar_t chOld, wchar_t chNew) {
    int count = 0;
    for (int i = 0; i < GetLength(); i++)
        if (m_pszData[i] == chOld) { m_pszData[i] = chNew; count++; }
    return count;
}
int CString::Replace(const wchar_t* pszOld, const wchar_t* pszNew) {
    if (pszOld == nullptr || *pszOld == 0) return 0;
    if (pszNew == nullptr) pszNew = L"";
    int nOld = (int)wcslen(pszOld), count = 0;
    CString out;
    const wchar_t* p = m_pszData;
    // The search resumes after each match and never looks at inserted text, so it ends even if
    // pszNew contains pszOld. Replacing "aa" with "b" in "aaa" gives "ba" and a count of 1.
    for (const wchar_t* q; (q = wcsstr(p, pszOld)) != nullptr; p = q + nOld) {
        out.Append(p, (int)(q - p));
        out += pszNew;
        count++;
    }
    // This string stays untouched until here, so pszOld and pszNew may point into it. Without a
    // match it keeps its buffer.
    if (count) { out += p; *this = static_cast<CString&&>(out); }
    return count;
}
int CString::Remove(wchar_t ch) {
    int n = GetLength(), j = 0;
    // Kept characters slide down over removed ones in one pass: "banana" without 'a' becomes
    // "bnn", j ends at 3 and 3 is returned.
    for (int i = 0; i < n; i++) if (m_pszData[i] != ch) m_pszData[j++] = m_pszData[i];
    if (j < n) { GetData()->nDataLength = j; m_pszData[j] = 0; }
    if (j == 0) Empty();
    return n - j;
}
int CString::Insert(int nIndex, const wchar_t* psz) {
    int n = GetLength();
    if (nIndex < 0) nIndex = 0;
    if (nIndex > n) nIndex = n;
    // The result is put together in a separate string, so psz may be part of this one. A null psz
    // inserts nothing.
    CString out(m_pszData, nIndex);
    out += psz;
    out.Append(m_pszData + nIndex, n - nIndex);
    *this = static_cast<CString&&>(out);
    return GetLength();
}
int CString::Insert(int nIndex, wchar_t ch) { wchar_t s[2] = { ch, 0 }; return Insert(nIndex, s); }
int CString::Delete(int nIndex, int nCount) {
    int n = GetLength();
    if (nIndex < 0) nIndex = 0;
    if (nCount > 0 && nIndex < n) {
        if (nCount > n - nIndex) nCount = n - nIndex;
        // The extra character moves the terminator too. Delete(1, 2) on "hello" moves 3
        // characters, "lo" and the zero, to index 1, giving "hlo".
        memmove(m_pszData + nIndex, m_pszData + nIndex + nCount, (n - nIndex - nCount + 1) * sizeof(wchar_t));
        GetData()->nDataLength = n - nCount;
        if (n - nCount == 0) Empty();
    }
    return GetLength();
}

void CString::FormatV(const wchar_t* pszFormat, va_list args) {
    // Into a new buffer: the format or an argument may be this string's own.
    CString out;
    if (pszFormat != nullptr) {
        va_list copy;
        va_copy(copy, args);
        // Measuring consumes an argument list, so it works on a copy and leaves args for the real
        // formatting. A negative result (error) and 0 both end in an empty string.
        int n = _vscwprintf(pszFormat, copy);
        va_end(copy);
        if (n > 0) {
            out.Alloc(n);
            _vsnwprintf(out.m_pszData, n + 1, pszFormat, args);
            out.m_pszData[n] = 0;
        }
    }
    *this = static_cast<CString&&>(out);
}
void CString::FormatArgs(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}
void CString::AppendFormatArgs(const wchar_t* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    // Formatting goes into a separate string, so an argument may be this string's own text.
    CString s;
    s.FormatV(pszFormat, args);
    va_end(args);
    *this += s;
}

BOOL CString::LoadString(UINT nID) {
    // String resources are stored in blocks of 16, numbered from 1, so the module is sought by
    // block: id 100 lies in block 6 + 1 = 7.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW((nID >> 4) + 1), (LPCWSTR)RT_STRING);
    const wchar_t* p = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the resource text in p instead of
    // copying it. That text need not be terminated, so the returned length is what Assign gets.
    int n = hInst ? ::LoadStringW(hInst, nID, (LPWSTR)&p, 0) : 0;
    if (n <= 0 || p == nullptr) { Empty(); return FALSE; }
    Assign(p, n);
    return TRUE;
}

wchar_t* CString::GetBuffer(int nMinBufLength) {
    int n = GetLength();
    if (nMinBufLength < n) nMinBufLength = n;
    // Asking for at least one character forces a heap buffer, so the caller is never given the
    // shared empty block to write into. Follow direct writes with ReleaseBuffer, which brings the
    // stored length up to date.
    if (nMinBufLength == 0) nMinBufLength = 1;
    Reserve(nMinBufLength);
    return m_pszData;
}
wchar_t* CString::GetBufferSetLength(int nNewLength) {
    // Existing text is kept, but characters beyond the old length are undefined until the caller
    // fills them.
    GetBuffer(nNewLength);
    GetData()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
    return m_pszData;
}
void CString::ReleaseBuffer(int nNewLength) {
    if (m_pszData == EmptyData()) return;
    // The scan is bounded by the buffer in case the caller overwrote the terminator. With a
    // capacity of 16 it then yields 17, which the next line cuts to 16 so the zero still fits.
    if (nNewLength < 0) nNewLength = (int)wcsnlen(m_pszData, GetData()->nAllocLength + 1);
    if (nNewLength > GetData()->nAllocLength) nNewLength = GetData()->nAllocLength;
    GetData()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
    if (nNewLength == 0) Empty();
}

// The length is passed explicitly, so embedded zeros survive. The caller owns the result and frees
// it with SysFreeString.
BSTR CString::AllocSysString() const { return ::SysAllocStringLen(m_pszData, GetLength()); }

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
// The left operand goes through the constructor, so null counts as empty and a MAKEINTRESOURCE
// value is loaded as a string resource.
CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }
