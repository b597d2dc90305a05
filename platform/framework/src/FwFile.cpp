// CFile over CreateFile, ReadFile, WriteFile and SetFilePointerEx.
#include "framework/FwFile.h"
#include "framework/FwApp.h"

// Wraps one Win32 file handle and turns failed system calls into CFileException throws. Open
// reports failure through its return value and an optional exception object, while the opening
// constructor and the read, write, seek and length calls throw. Open also sets m_bCloseOnDelete,
// so the destructor closes a handle that Open made; one passed to the constructor stays open until
// Close or Abort. The stored name goes into exceptions and yields the file name and title.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {
[[noreturn]] void ThrowLastError(LPCTSTR lpszFileName) {
    // The error code is read first, because a later system call could overwrite it. A zero code
    // has nothing to map and becomes genericException.
    LONG lError = (LONG)::GetLastError();
    int cause = lError ? CFileException::OsErrorToException(lError) : CFileException::genericException;
    AfxThrowFileException(cause, lError, lpszFileName);
}
}

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {
    // A throw here skips the destructor, which is fine because a failed Open leaves no handle
    // behind.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    // Abort ignores a failed CloseHandle, while Close would throw, and a throw out of a destructor
    // ends the process.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (pError != nullptr) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
        pError->m_strFileName = lpszFileName;
    }
    // An object that already holds a handle is refused, since overwriting m_hFile would leak it. A
    // null or empty name takes precedence when the cause is chosen.
    if (m_hFile != INVALID_HANDLE_VALUE || lpszFileName == nullptr || *lpszFileName == 0) {
        if (pError != nullptr) {
            pError->m_cause = lpszFileName == nullptr || *lpszFileName == 0 ? CFileException::badPath
                                                                           : CFileException::genericException;
            pError->m_lOsError = lpszFileName == nullptr || *lpszFileName == 0 ? ERROR_INVALID_NAME : 0;
        }
        return FALSE;
    }
    nOpenFlags &= ~(UINT)typeBinary;
    m_strFileName = lpszFileName;

    DWORD dwAccess = 0;
    // The low two bits form one access value, not separate flags, and the combination left over is
    // rejected as an invalid parameter.
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (pError != nullptr) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }
    DWORD dwShare = 0;
    // Win32 states what others may do, the flags what they may not, so the sense is inverted:
    // shareDenyWrite grants FILE_SHARE_READ. An unknown value keeps 0, which is exclusive.
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: dwShare = 0; break;
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: break;
    }
    SECURITY_ATTRIBUTES sa = { sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0 };
    DWORD dwCreate;
    // modeCreate alone empties an existing file, and modeNoTruncate keeps its contents. Without
    // modeCreate a missing file is an error.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreate = OPEN_EXISTING;
    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) dwFlags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) dwFlags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE hFile = ::CreateFileW(lpszFileName, dwAccess, dwShare, &sa, dwCreate, dwFlags, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
        }
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    DWORD dwRead = 0;
    // Fewer bytes than asked for, or 0 at end of file, is a normal result and does not throw.
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        ThrowLastError(m_strFileName);
    return (UINT)dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    // The count is tested before the pointer, so a null buffer is accepted when there is nothing
    // to write.
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        ThrowLastError(m_strFileName);
    // A short write means the disk is full.
    if (dwWritten != nCount) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (nFrom != begin && nFrom != current && nFrom != end) AfxThrowInvalidArgException();
    LARGE_INTEGER li, out;
    li.QuadPart = lOff;
    // nFrom goes straight through as the Win32 move method, so begin, current and end must equal
    // FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!::SetFilePointerEx(m_hFile, li, &out, nFrom))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)out.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, out;
    zero.QuadPart = 0;
    // A move of zero bytes from the current position changes nothing but returns the position.
    if (!::SetFilePointerEx(m_hFile, zero, &out, FILE_CURRENT))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)out.QuadPart;
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size)) ThrowLastError(m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    // SetEndOfFile cuts or extends at the file pointer, so the position is saved, moved and then
    // restored. From position 100, a new length of 40 leaves it at 40, and 500 returns it to 100.
    ULONGLONG pos = GetPosition();
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile)) ThrowLastError(m_strFileName);
    // The position stays where it was unless it now lies past the end.
    Seek((LONGLONG)(pos < dwNewLen ? pos : dwNewLen), begin);
}

void CFile::Flush() {
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    if (!::FlushFileBuffers(m_hFile)) ThrowLastError(m_strFileName);
}

void CFile::Close() {
    BOOL bError = FALSE;
    LONG lError = 0;
    if (m_hFile != INVALID_HANDLE_VALUE) {
        bError = !::CloseHandle(m_hFile);
        if (bError) lError = (LONG)::GetLastError();
    }
    // State is cleared before the throw below, so even after a failed close the object can be
    // opened again and the destructor will not close the handle twice.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (bError) AfxThrowFileException(CFileException::OsErrorToException(lError), lError, name);
}

void CFile::Abort() {
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    // The later separator of either kind wins: "C:\a/b.txt" has them at 2 and 4, giving "b.txt".
    // With neither, n is -1 and Mid(0) returns the whole name.
    int n = m_strFileName.ReverseFind(L'\\');
    int n2 = m_strFileName.ReverseFind(L'/');
    if (n2 > n) n = n2;
    return m_strFileName.Mid(n + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // A dot at index 0 does not start an extension, so ".config" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    // MoveFileW fails if the new name already exists, so nothing is overwritten. The exception
    // carries the old name.
    if (!::MoveFileW(lpszOldName, lpszNewName)) ThrowLastError(lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!::DeleteFileW(lpszFileName)) ThrowLastError(lpszFileName);
}
