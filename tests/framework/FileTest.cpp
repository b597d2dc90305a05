// CFile: open modes, reading and writing, seeking, length, names, removal,
// and the failures reported as CFileException.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"

namespace {

// Runs CFile on real files in a scratch directory, with a different file name for each purpose so
// that the tests don't disturb one another. Failures are checked in both forms in which CFile
// reports them: through an exception object handed to Open, and through a thrown CFileException
// pointer that the handler reads and then deletes.
CString Scratch(const wchar_t* name) {
    // The name is appended as it stands, so this relies on ScratchDir ending with a separator.
    return CString(zqtest::ScratchDir(L"FrameworkFile").c_str()) + name;
}

TEST(File, WriteSeekReadRoundTrip) {
    CString path = Scratch(L"数据.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite));
        const char data[] = "0123456789";
        f.Write(data, 10);
        EXPECT_EQ(10u, f.GetLength());
        EXPECT_EQ(path, f.GetFilePath());
        EXPECT_STREQ(L"数据.bin", f.GetFileName());
        EXPECT_STREQ(L"数据", f.GetFileTitle());
        f.Close();
        EXPECT_EQ(CFile::hFileNull, f.m_hFile);
    }
    CFile f(path, CFile::modeReadWrite);
    char buf[16] = {};
    EXPECT_EQ(4u, f.Seek(4, CFile::begin));
    EXPECT_EQ(3u, f.Read(buf, 3));
    EXPECT_STREQ("456", buf);
    // Two bytes before the end of ten is position 8. Of the 16 bytes asked for next only 2 are
    // left, and a read at the end returns 0 rather than failing.
    EXPECT_EQ(8u, f.Seek(-2, CFile::end));
    EXPECT_EQ(2u, f.Read(buf, 16));   // short read at the end
    EXPECT_EQ(0u, f.Read(buf, 16));

    // Shrinking keeps the position inside the file; growing keeps it.
    f.SetLength(5);
    EXPECT_EQ(5u, f.GetLength());
    // The reads left the position at 10, beyond the new end, so it has to move back to 5.
    EXPECT_EQ(5u, f.GetPosition());
    f.SetLength(12);
    EXPECT_EQ(12u, f.GetLength());
    EXPECT_EQ(5u, f.GetPosition());
    f.SeekToBegin();
    EXPECT_EQ(12u, f.Read(buf, 16));
    // The 5 bytes that survived the shrinking are followed by the 7 added by growing, which have
    // to read as zeros.
    EXPECT_EQ(0, memcmp(buf, "01234\0\0\0\0\0\0\0", 12));
}

TEST(File, CreateWithoutTruncateKeepsTheContent) {
    CString path = Scratch(L"keep.txt");
    {
        // Without modeNoTruncate an existing file is emptied, so a leftover from an earlier run
        // can't change the lengths below.
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("abc", 3);
    }
    CFile f(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(3u, f.GetLength());
    f.SeekToEnd();
    f.Write("de", 2);
    EXPECT_EQ(5u, f.GetLength());
}

TEST(File, FailuresReportTheirCause) {
    CString missing = Scratch(L"缺少.txt");
    // Handed to Open by address: the failure then shows as a FALSE return and filled fields, and
    // there is nothing to delete.
    CFileException e;
    CFile f;
    EXPECT_FALSE(f.Open(missing, CFile::modeRead, &e));
    EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.m_lOsError);
    EXPECT_EQ(missing, e.m_strFileName);
    // The same object is used again, so the new cause has to replace the old one.
    EXPECT_FALSE(f.Open(L"", CFile::modeRead, &e));
    EXPECT_EQ(CFileException::badPath, e.m_cause);

    // The run functions receive the missing path; the last one ignores it and makes its own file.
    struct Case { const char* name; void (*run)(const CString&); int cause; };
    const Case cases[] = {
        { "open in the constructor", [](const CString& p) { CFile g(p, CFile::modeRead); }, CFileException::fileNotFound },
        { "remove a missing file", [](const CString& p) { CFile::Remove(p); }, CFileException::fileNotFound },
        { "rename a missing file", [](const CString& p) { CFile::Rename(p, p + L".new"); }, CFileException::fileNotFound },
        { "write to a file open for reading",
          [](const CString&) {
              CString path = Scratch(L"ro.txt");
              { CFile w(path, CFile::modeCreate | CFile::modeWrite); }
              // The writer closed the file at the end of its block, so this open succeeds and the
              // failure comes from Write.
              CFile r(path, CFile::modeRead);
              r.Write("x", 1);
          },
          CFileException::accessDenied },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Matches no expected cause, so a case that throws nothing fails.
        int cause = -1;
        try {
            c.run(missing);
        } catch (CFileException* pe) {
            cause = pe->m_cause;
            wchar_t text[256];
            EXPECT_TRUE(pe->GetErrorMessage(text, 256));
            pe->Delete();
        }
        EXPECT_EQ(c.cause, cause);
    }
}

TEST(File, RenameAndRemove) {
    CString a = Scratch(L"a.txt"), b = Scratch(L"b.txt");
    { CFile f(a, CFile::modeCreate | CFile::modeWrite); }
    // The creating CFile was closed with its block, so no open handle of this test stands in the
    // way.
    CFile::Rename(a, b);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(a));
    CFile::Remove(b);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(b));
}

}  // namespace
