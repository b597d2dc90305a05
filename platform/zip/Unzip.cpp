// PKZIP reading on zlib: the central directory is the index, each member's
// local header must agree with it, and nothing is trusted beyond the file.
#include "platform/zip/Unzip.h"
#include <zlib.h>
#include <string.h>
#include <stdlib.h>

namespace {
// Finds the single file in a ZIP archive held in memory, unpacks it and puts it in place of a
// target file. The constructor of CUnzip loads the archive and runs ZipFindMember, which walks the
// central directory and fills a tagZipMember; SwapSize later passes that record to ZipUnpackMember
// and writes the result. Offsets and lengths are compared with the space that remains before they
// are used, and a failed check ends the work with false. The buffer belongs to the CUnzip object
// and lives as long as it does, so SwapSize can be called more than once.
const DWORD kEndSignature = 0x06054B50;
const DWORD kCentralSignature = 0x02014B50;
const DWORD kLocalSignature = 0x04034B50;
const size_t kEndSize = 22;
const size_t kCentralSize = 46;
const size_t kLocalSize = 30;
const size_t kMaxComment = 0xFFFF;
// This cap also keeps sums of an offset and a few 16-bit lengths from wrapping where size_t has 32
// bits, and lets the file size fit the DWORD that ReadFile takes.
const size_t kMaxArchive = 512u * 1024 * 1024;
const DWORD kMaxEntries = 4096;

WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
// Fields are little-endian and may be unaligned, so they are built byte by byte: 50 4B 05 06 gives
// 0x06054B50. The top byte is cast first because shifting it by 24 as an int could reach the sign
// bit.
DWORD Dword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }

// A member name that stays where it is unpacked: relative, no drive, no
// parent or empty components, no control characters.
bool IsPlainName(const BYTE* p, size_t cb) {
    // The name must leave room for the closing zero in szName, so 259 bytes is the longest
    // accepted.
    if (cb == 0 || cb >= sizeof(((tagZipMember*)nullptr)->szName)) return false;
    if (p[0] == '/' || p[0] == '\\') return false;
    size_t start = 0;
    // The loop runs one step past the name so that the last component is checked as well. For
    // "a/../b" the slash at 4 closes a part of length 2 that starts at 2, and the name is refused;
    // "a//b" fails on its empty middle part.
    for (size_t k = 0; k <= cb; k++) {
        if (k < cb && (p[k] < 0x20 || p[k] == ':')) return false;
        if (k == cb || p[k] == '/' || p[k] == '\\') {
            size_t len = k - start;
            bool last = k == cb;
            // A trailing slash (directory entry) leaves one empty last part.
            if (len == 0 && !last) return false;
            if (len == 2 && p[start] == '.' && p[start + 1] == '.') return false;
            if (len == 1 && p[start] == '.') return false;
            start = k + 1;
        }
    }
    return true;
}

// The end record, searched backwards over the largest comment.
const BYTE* FindEnd(const BYTE* p, size_t cb) {
    if (cb < kEndSize) return nullptr;
    size_t lowest = cb - kEndSize > kMaxComment ? cb - kEndSize - kMaxComment : 0;
    // The test comes before the decrement, so at runs from cb - 22 down to lowest inclusive
    // without wrapping below 0. A signature counts only if its comment length ends exactly at the
    // end of the archive, which rules out most chance matches inside a comment.
    for (size_t at = cb - kEndSize + 1; at-- > lowest;) {
        if (Dword(p + at) == kEndSignature && at + kEndSize + Word(p + at + 20) == cb) return p + at;
    }
    return nullptr;
}
}  // namespace

bool ZipFindMember(const BYTE* pcbArchive, size_t cbArchive, tagZipMember* pMember) {
    if (pcbArchive == nullptr || pMember == nullptr || cbArchive > kMaxArchive) return false;
    memset(pMember, 0, sizeof(*pMember));
    const BYTE* pEnd = FindEnd(pcbArchive, cbArchive);
    if (pEnd == nullptr) return false;
    if (Word(pEnd + 4) != 0 || Word(pEnd + 6) != 0) return false;  // one disk only
    DWORD dwEntries = Word(pEnd + 10);
    if (Word(pEnd + 8) != dwEntries || dwEntries == 0 || dwEntries > kMaxEntries) return false;
    size_t cbDirectory = Dword(pEnd + 12), cbDirectoryAt = Dword(pEnd + 16);
    size_t cbEndAt = (size_t)(pEnd - pcbArchive);
    // The directory must end exactly where the end record begins, with no gap or overlap. The
    // first test keeps the subtraction from wrapping.
    if (cbDirectoryAt > cbEndAt || cbDirectory != cbEndAt - cbDirectoryAt) return false;

    bool bFound = false;
    const BYTE* p = pcbArchive + cbDirectoryAt;
    const BYTE* pDirectoryEnd = pEnd;
    for (DWORD n = 0; n < dwEntries; n++) {
        if ((size_t)(pDirectoryEnd - p) < kCentralSize || Dword(p) != kCentralSignature) return false;
        WORD wFlags = Word(p + 8), wMethod = Word(p + 10);
        DWORD dwCrc = Dword(p + 16), dwPacked = Dword(p + 20), dwSize = Dword(p + 24);
        size_t cbName = Word(p + 28), cbExtra = Word(p + 30), cbComment = Word(p + 32);
        WORD wDisk = Word(p + 34);
        size_t cbLocalAt = Dword(p + 42);
        size_t cbEntry = kCentralSize + cbName + cbExtra + cbComment;
        // The three variable lengths can carry an entry past the directory, so the whole entry
        // must fit before its name is read.
        if ((size_t)(pDirectoryEnd - p) < cbEntry) return false;
        const BYTE* pName = p + kCentralSize;
        if (!IsPlainName(pName, cbName) || memchr(pName, 0, cbName) != nullptr) return false;
        if (wDisk != 0 || (wFlags & 0x0001) != 0) return false;  // split or encrypted
        if (dwPacked == 0xFFFFFFFF || dwSize == 0xFFFFFFFF || cbLocalAt == 0xFFFFFFFF) return false;  // zip64
        bool bDirectory = pName[cbName - 1] == '/' || pName[cbName - 1] == '\\';
        // Directory entries pass the name, disk and encryption checks above but are otherwise
        // skipped.
        if (!bDirectory) {
            if (bFound) return false;  // more than one file
            if (wMethod != 0 && wMethod != 8) return false;
            if (wMethod == 0 && dwPacked != dwSize) return false;
            if (dwSize > ZIP_MAX_MEMBER_SIZE) return false;
            // The local header must lie before the directory and agree with it.
            if (cbLocalAt > cbDirectoryAt || cbDirectoryAt - cbLocalAt < kLocalSize) return false;
            const BYTE* pLocal = pcbArchive + cbLocalAt;
            if (Dword(pLocal) != kLocalSignature || Word(pLocal + 8) != wMethod) return false;
            size_t cbLocalName = Word(pLocal + 26), cbLocalExtra = Word(pLocal + 28);
            // The local extra field may differ in length from the central one, so the data offset
            // is computed from the local header's own lengths.
            size_t cbDataAt = cbLocalAt + kLocalSize + cbLocalName + cbLocalExtra;
            if (cbDataAt > cbDirectoryAt || dwPacked > cbDirectoryAt - cbDataAt) return false;
            if (cbLocalName != cbName || memcmp(pLocal + kLocalSize, pName, cbName) != 0) return false;
            memcpy(pMember->szName, pName, cbName);
            pMember->szName[cbName] = 0;
            pMember->wMethod = wMethod;
            pMember->dwCrc32 = dwCrc;
            pMember->dwPackedSize = dwPacked;
            pMember->dwSize = dwSize;
            pMember->dwDataOffset = (DWORD)cbDataAt;
            bFound = true;
        }
        p += cbEntry;
    }
    // The entry count and the directory size must agree: leftover bytes after the last entry fail
    // the archive.
    if (p != pDirectoryEnd) return false;
    if (!bFound) memset(pMember, 0, sizeof(*pMember));
    return bFound;
}

bool ZipUnpackMember(const BYTE* pcbArchive, size_t cbArchive, const tagZipMember* pMember, BYTE* pcbOut,
                     size_t cbOut) {
    if (pcbArchive == nullptr || pMember == nullptr || (pcbOut == nullptr && pMember->dwSize != 0)) return false;
    if (pMember->dwSize > cbOut || pMember->dwSize > ZIP_MAX_MEMBER_SIZE) return false;
    // The record comes from the caller, so its range is checked again here. Testing the offset
    // first keeps the subtraction from wrapping.
    if (pMember->dwDataOffset > cbArchive || pMember->dwPackedSize > cbArchive - pMember->dwDataOffset) return false;
    const BYTE* pData = pcbArchive + pMember->dwDataOffset;
    if (pMember->wMethod == 0) {
        if (pMember->dwPackedSize != pMember->dwSize) return false;
        if (pMember->dwSize != 0) memcpy(pcbOut, pData, pMember->dwSize);
    } else if (pMember->wMethod == 8) {
        BYTE cbSpare = 0;
        z_stream Stream;
        memset(&Stream, 0, sizeof(Stream));
        // Negative window bits select raw deflate, since ZIP members carry no zlib header or
        // trailer.
        if (inflateInit2(&Stream, -MAX_WBITS) != Z_OK) return false;
        Stream.next_in = const_cast<Bytef*>(pData);
        Stream.avail_in = pMember->dwPackedSize;
        // An empty member still needs somewhere to write to.
        Stream.next_out = pMember->dwSize != 0 ? pcbOut : &cbSpare;
        Stream.avail_out = pMember->dwSize;
        int nResult = inflate(&Stream, Z_FINISH);
        // Output is limited to dwSize, so a longer stream cannot reach Z_STREAM_END, and a shorter
        // one ends with a smaller total_out.
        bool bOk = nResult == Z_STREAM_END && Stream.total_out == pMember->dwSize;
        inflateEnd(&Stream);
        if (!bOk) return false;
    } else {
        return false;
    }
    uLong uCrc = crc32(0L, Z_NULL, 0);
    if (pMember->dwSize != 0) uCrc = crc32(uCrc, pcbOut, pMember->dwSize);
    return (DWORD)uCrc == pMember->dwCrc32;
}

CUnzip::CUnzip(const char* pszArchive) : m_pcbArchive(nullptr), m_cbArchive(0), m_bOpen(false) {
    memset(&m_Member, 0, sizeof(m_Member));
    if (pszArchive == nullptr) return;
    HANDLE hFile = ::CreateFileA(pszArchive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER Size = {};
    if (::GetFileSizeEx(hFile, &Size) && Size.QuadPart > 0 && (ULONGLONG)Size.QuadPart <= kMaxArchive) {
        m_pcbArchive = (BYTE*)malloc((size_t)Size.QuadPart);
        DWORD cbRead = 0;
        // A short read leaves the object closed; the destructor frees the buffer in either case.
        if (m_pcbArchive != nullptr && ::ReadFile(hFile, m_pcbArchive, (DWORD)Size.QuadPart, &cbRead, nullptr) &&
            cbRead == (DWORD)Size.QuadPart) {
            m_cbArchive = cbRead;
            m_bOpen = ZipFindMember(m_pcbArchive, m_cbArchive, &m_Member);
        }
    }
    ::CloseHandle(hFile);
}

CUnzip::~CUnzip() { free(m_pcbArchive); }

bool CTuckZip::SwapSize(const char* pszTarget) {
    if (!m_bOpen || pszTarget == nullptr) return false;
    char szPart[MAX_PATH];
    size_t cchTarget = strlen(pszTarget);
    // The 6 bytes are ".part" and its closing zero, so a target of up to 254 characters fits in
    // MAX_PATH.
    if (cchTarget == 0 || cchTarget + 6 > sizeof(szPart)) return false;
    memcpy(szPart, pszTarget, cchTarget);
    memcpy(szPart + cchTarget, ".part", 6);

    // malloc(0) may return null, which would look like a failure for an empty member.
    BYTE* pcbOut = (BYTE*)malloc(m_Member.dwSize != 0 ? m_Member.dwSize : 1);
    if (pcbOut == nullptr) return false;
    bool bOk = ZipUnpackMember(m_pcbArchive, m_cbArchive, &m_Member, pcbOut, m_Member.dwSize);
    if (bOk) {
        HANDLE hFile = ::CreateFileA(szPart, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        bOk = hFile != INVALID_HANDLE_VALUE;
        if (bOk) {
            DWORD cbWritten = 0;
            // The data is flushed and the handle closed before the rename, as the file was opened
            // without sharing. The part file lies beside the target, so the move is a rename
            // within one directory; if any step fails, the part file is deleted and the old target
            // stays.
            bOk = (m_Member.dwSize == 0 || (::WriteFile(hFile, pcbOut, m_Member.dwSize, &cbWritten, nullptr) &&
                                            cbWritten == m_Member.dwSize)) &&
                  ::FlushFileBuffers(hFile);
            ::CloseHandle(hFile);
            if (bOk) bOk = ::MoveFileExA(szPart, pszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
            if (!bOk) ::DeleteFileA(szPart);
        }
    }
    free(pcbOut);
    return bOk;
}
