// The unzip component (zip.dll): unpacks the one file an update archive holds.
// Archives are PKZIP files with a single member, stored or deflated.
#pragma once
#include <windows.h>
#include <stddef.h>

#if defined(ZIP_STATIC)
#define ZIP_CLASS
#define ZIP_API extern "C"
#elif defined(ZIP_BUILD)
#define ZIP_CLASS __declspec(dllexport)
#define ZIP_API extern "C" __declspec(dllexport)
#else
#define ZIP_CLASS __declspec(dllimport)
#define ZIP_API extern "C" __declspec(dllimport)
#endif

// The archive's single file member as its central directory describes it.
struct tagZipMember {
    char szName[260];         // the member's name as stored
    WORD wMethod;             // 0 stored, 8 deflated
    DWORD dwCrc32;
    DWORD dwPackedSize;
    DWORD dwSize;
    DWORD dwDataOffset;       // where the packed bytes begin in the archive
};

// Largest unpacked member accepted.
#define ZIP_MAX_MEMBER_SIZE (256u * 1024 * 1024)

// Reads the archive's directory: false unless it holds exactly one file member
// (directory entries aside) whose name is a plain relative name (no drive,
// no "..", no leading slash) and whose sizes and offsets lie in the archive.
ZIP_API bool ZipFindMember(const BYTE* pcbArchive, size_t cbArchive, tagZipMember* pMember);
// Unpacks the member into pcbOut (pMember->dwSize bytes); false when the data
// is damaged, its size or CRC differ, or cbOut is too small.
ZIP_API bool ZipUnpackMember(const BYTE* pcbArchive, size_t cbArchive, const tagZipMember* pMember, BYTE* pcbOut,
                             size_t cbOut);

// The archive, read whole on construction (paths in the system code page).
class ZIP_CLASS CUnzip {
public:
    explicit CUnzip(const char* pszArchive);
    virtual ~CUnzip();
    CUnzip(const CUnzip&) = delete;
    CUnzip& operator=(const CUnzip&) = delete;

    // The archive was read and holds one well-formed member.
    bool IsOpen() const { return m_bOpen; }
    const tagZipMember& GetMember() const { return m_Member; }

protected:
    BYTE* m_pcbArchive;
    size_t m_cbArchive;
    bool m_bOpen;
    tagZipMember m_Member;
};

// Writes the member to a file.
class ZIP_CLASS CTuckZip : public CUnzip {
public:
    explicit CTuckZip(const char* pszArchive) : CUnzip(pszArchive) {}
    // Unpacks the member to pszTarget (replacing it). The target changes only
    // when the whole member unpacked and checked; true then.
    bool SwapSize(const char* pszTarget);
};
