// The zip stand-in: well-formed archives unpack, anything else is refused
// and leaves the target as it was.
#include <gtest/gtest.h>
#include "platform/zip/Unzip.h"
#include "PatcherTestUtil.h"
#include "support/TestSupport.h"
#include <zlib.h>
#include <string>
#include <vector>

namespace {
// One entry of a test archive. A name ending in "/" stands for a folder; bDeflate chooses between
// compressed data (method 8) and data stored as it is (method 0).
struct tagMember {
    std::string strName;
    std::string strData;
    bool bDeflate = true;
};

// Zip fields are little-endian, so the low byte goes first: 0x04034B50 becomes the bytes 50 4B 03
// 04, which read "PK" followed by 3 and 4.
void Put16(std::string& s, unsigned v) { s += (char)(v & 0xFF); s += (char)((v >> 8) & 0xFF); }
void Put32(std::string& s, unsigned long v) { Put16(s, v & 0xFFFF); Put16(s, (v >> 16) & 0xFFFF); }

std::string Deflate(const std::string& strData) {
    z_stream Stream = {};
    // Negative window bits produce a raw deflate stream without zlib's header and checksum, which
    // is the form a zip member holds.
    deflateInit2(&Stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, a single call with Z_FINISH can complete the stream; the
    // string is then cut to the bytes really produced.
    std::string strOut(compressBound(strData.size()) + 16, '\0');
    Stream.next_in = (Bytef*)strData.data();
    Stream.avail_in = (uInt)strData.size();
    Stream.next_out = (Bytef*)&strOut[0];
    Stream.avail_out = (uInt)strOut.size();
    deflate(&Stream, Z_FINISH);
    strOut.resize(Stream.total_out);
    deflateEnd(&Stream);
    return strOut;
}

// A PKZIP archive of the members, with the flags word of every header.
std::string MakeZip(const std::vector<tagMember>& Members, unsigned uFlags = 0) {
    // The local entries and the central directory grow side by side and are joined at the end,
    // followed by the end record.
    std::string strLocal, strCentral;
    for (const tagMember& Member : Members) {
        std::string strPacked = Member.bDeflate ? Deflate(Member.strData) : Member.strData;
        // The CRC covers the unpacked data, for stored and deflated members alike.
        unsigned long uCrc = crc32(0, (const Bytef*)Member.strData.data(), (uInt)Member.strData.size());
        // Taken before the member is appended. As the local entries open the archive, this length
        // is also the member's offset in the file.
        unsigned long uOffset = (unsigned long)strLocal.size();
        std::string strHeader;
        // The local header comes to 30 bytes, followed by the name and the data. The test of
        // malformed archives counts on this layout to find the packed bytes.
        Put32(strHeader, 0x04034B50); Put16(strHeader, 20); Put16(strHeader, uFlags);
        Put16(strHeader, Member.bDeflate ? 8 : 0); Put16(strHeader, 0); Put16(strHeader, 0);
        Put32(strHeader, uCrc); Put32(strHeader, strPacked.size()); Put32(strHeader, Member.strData.size());
        Put16(strHeader, Member.strName.size()); Put16(strHeader, 0);
        strLocal += strHeader + Member.strName + strPacked;
        // In this directory header the CRC starts at byte 16 and the unpacked size at byte 24, the
        // offsets that tests below use to falsify them.
        Put32(strCentral, 0x02014B50); Put16(strCentral, 20); Put16(strCentral, 20); Put16(strCentral, uFlags);
        Put16(strCentral, Member.bDeflate ? 8 : 0); Put16(strCentral, 0); Put16(strCentral, 0);
        Put32(strCentral, uCrc); Put32(strCentral, strPacked.size()); Put32(strCentral, Member.strData.size());
        Put16(strCentral, Member.strName.size()); Put16(strCentral, 0); Put16(strCentral, 0);
        Put16(strCentral, 0); Put16(strCentral, 0); Put32(strCentral, 0); Put32(strCentral, uOffset);
        strCentral += Member.strName;
    }
    std::string strEnd;
    Put32(strEnd, 0x06054B50); Put16(strEnd, 0); Put16(strEnd, 0);
    Put16(strEnd, Members.size()); Put16(strEnd, Members.size());
    // The directory's size and offset; it begins right where the local entries end.
    Put32(strEnd, strCentral.size()); Put32(strEnd, strLocal.size()); Put16(strEnd, 0);
    return strLocal + strCentral + strEnd;
}

// Goes through both steps of the unpacker: finding the one file in the archive, then unpacking it
// into a buffer of the size the directory states. A refusal in either step gives false.
bool Unpack(const std::string& strArchive, std::string& strOut) {
    tagZipMember Member;
    if (!ZipFindMember((const BYTE*)strArchive.data(), strArchive.size(), &Member)) return false;
    strOut.assign(Member.dwSize, '\0');
    return ZipUnpackMember((const BYTE*)strArchive.data(), strArchive.size(), &Member, (BYTE*)&strOut[0], strOut.size());
}
}  // namespace

TEST(Unzip, WellFormedArchives) {
    std::string strBig;
    // 100000 bytes are more than deflate's window of 32 KB, so the output has to continue
    // correctly beyond it.
    for (int i = 0; i < 100000; i++) strBig += (char)('a' + i % 23);
    struct {
        const char* pszWhat;
        std::vector<tagMember> Members;
        // Compared with its full length, so the binary row, which ends in a null byte, needs the
        // explicit length of 4.
        std::string strExpected;
    } const kCases[] = {
        {"deflated", {{"VersionInfo.ini", "[FileName]\r\n0=a.dll\r\n"}}, "[FileName]\r\n0=a.dll\r\n"},
        {"stored", {{"a.dll", std::string("MZ\x90\0", 4), false}}, std::string("MZ\x90\0", 4)},
        {"empty member", {{"empty.ini", ""}}, ""},
        {"large", {{"big.bin", strBig}}, strBig},
        {"folder entry beside the file", {{"Skin/", "", false}, {"Skin/a.png", "png"}}, "png"},
    };
    for (const auto& Case : kCases) {
        std::string strOut;
        EXPECT_TRUE(Unpack(MakeZip(Case.Members), strOut)) << Case.pszWhat;
        EXPECT_EQ(Case.strExpected, strOut) << Case.pszWhat;
    }
}

TEST(Unzip, MalformedArchivesAreRefused) {
    std::string strGood = MakeZip({{"a.ini", "hello hello hello"}});
    std::string strDamaged = strGood;
    // Skips the 30-byte local header and the 5 letters of "a.ini", and lands on the third byte of
    // the packed data.
    strDamaged[30 + 5 + 2] ^= 0x55;                    // inside the deflated data
    std::string strWrongCrc = MakeZip({{"a.ini", "hello"}});
    size_t at = strWrongCrc.find("PK\x01\x02");
    // Flipping one bit is sure to change the value, whatever the CRC was. The data and the local
    // header stay intact.
    strWrongCrc[at + 16] ^= 0x01;                      // the central directory's CRC
    std::string strSize = MakeZip({{"a.ini", "hello"}});
    // "hello" has 5 bytes; the directory now claims 9. Only the lowest byte needs changing, since
    // the field is little-endian.
    strSize[strSize.find("PK\x01\x02") + 24] = 9;      // unpacked size in the directory
    // Most rows spoil one thing in an otherwise valid archive, so that each refusal points to one
    // rule. "cut short" loses 5 bytes of the end record, "end record only" announces a member
    // whose directory is gone, and "encrypted" sets bit 0 of the flags.
    struct {
        const char* pszWhat;
        std::string strArchive;
    } const kCases[] = {
        {"nothing", ""},
        {"not a zip", "this is a text file, not an archive at all"},
        {"cut short", strGood.substr(0, strGood.size() - 5)},
        {"end record only", strGood.substr(strGood.find("PK\x05\x06"))},
        {"two files", MakeZip({{"a.ini", "1"}, {"b.ini", "2"}})},
        {"no file", MakeZip({{"Skin/", "", false}})},
        {"parent folder", MakeZip({{"../a.dll", "x"}})},
        {"parent inside", MakeZip({{"Skin/../../a.dll", "x"}})},
        {"absolute", MakeZip({{"/etc/a.dll", "x"}})},
        {"backslash absolute", MakeZip({{"\\Windows\\a.dll", "x"}})},
        {"drive", MakeZip({{"C:a.dll", "x"}})},
        {"encrypted", MakeZip({{"a.ini", "x"}}, 1)},
        {"damaged data", strDamaged},
        {"wrong crc", strWrongCrc},
        {"wrong size", strSize},
    };
    for (const auto& Case : kCases) {
        std::string strOut;
        // Only the answer counts: strOut may already have been resized when the unpacking fails.
        EXPECT_FALSE(Unpack(Case.strArchive, strOut)) << Case.pszWhat;
    }
}

TEST(Unzip, TuckZipWritesTheTargetOnlyWhenItWorked) {
    std::wstring strFolder = zqtest::ScratchDir(L"patcher_unzip");
    char szFolder[MAX_PATH];
    // CTuckZip takes narrow paths, while the helpers take wide ones. Both sets of names below
    // point to the same two files.
    WideCharToMultiByte(CP_ACP, 0, strFolder.c_str(), -1, szFolder, MAX_PATH, nullptr, nullptr);
    std::string strArchive = std::string(szFolder) + "list.rar", strTarget = std::string(szFolder) + "list.ini";
    std::wstring wstrArchive = strFolder + L"list.rar", wstrTarget = strFolder + L"list.ini";

    ASSERT_TRUE(patchertest::WriteBytes(wstrArchive, MakeZip({{"VersionInfo.ini", "new list"}})));
    ASSERT_TRUE(patchertest::WriteBytes(wstrTarget, "old list"));
    {
        // The inner scope ends the object before the archive is written anew below.
        CTuckZip Zip(strArchive.c_str());
        EXPECT_TRUE(Zip.IsOpen());
        // SwapSize unpacks the archive's file to the given path. The target keeps its own name,
        // list.ini, although the member is called VersionInfo.ini, and its old content is
        // replaced.
        EXPECT_TRUE(Zip.SwapSize(strTarget.c_str()));
    }
    EXPECT_EQ("new list", patchertest::ReadBytes(wstrTarget));

    std::string strBroken = MakeZip({{"VersionInfo.ini", "newer list"}});
    strBroken[strBroken.find("PK\x01\x02") + 16] ^= 0x01;
    ASSERT_TRUE(patchertest::WriteBytes(wstrArchive, strBroken));
    {
        CTuckZip Zip(strArchive.c_str());
        EXPECT_FALSE(Zip.SwapSize(strTarget.c_str()));
    }
    // Still the text of the first, successful run: the wrong CRC must be noticed before the target
    // is touched.
    EXPECT_EQ("new list", patchertest::ReadBytes(wstrTarget));
    // Neither run may leave a temporary file beside the target, and the archive itself stays.
    EXPECT_EQ((std::vector<std::wstring>{L"list.ini", L"list.rar"}), patchertest::ListFiles(strFolder));

    // A missing archive shows through IsOpen, and unpacking from it answers false.
    CTuckZip Missing((std::string(szFolder) + "missing.rar").c_str());
    EXPECT_FALSE(Missing.IsOpen());
    EXPECT_FALSE(Missing.SwapSize(strTarget.c_str()));
}
