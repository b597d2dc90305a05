// The signature check of downloaded programs: test copies of the updater
// stand-in signed with osslsigncode under a test root that this test trusts in
// the build's own Wine prefix (the current user's root store).
#include "hall/frame/FileSignature.h"
#include "hall/frame/LobbyStartup.h"
#include "CardHallTestUtil.h"
#include "support/TestRoot.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <wincrypt.h>
#include <softpub.h>
#include <wintrust.h>
#include <fstream>
#include <iterator>
#include <vector>

using lobbytest::U8;

namespace {

// Ends in a backslash, so callers append a bare file name.
std::wstring SigningDir() { return zqtest::TestDir() + L"signing\\"; }

// Returns an empty vector when the file cannot be opened or is read short. A missing file thus
// reaches the image check as an image of no bytes.
std::vector<BYTE> ReadAll(const std::wstring& path) {
    std::vector<BYTE> data;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    DWORD cb = GetFileSize(h, nullptr), dw = 0;
    data.resize(cb);
    if (!ReadFile(h, data.data(), cb, &dw, nullptr) || dw != cb) data.clear();
    CloseHandle(h);
    return data;
}

class FileSignature : public ::testing::Test {
protected:
    // Runs once per suite and is inherited, so the installer tests derived from this fixture have
    // the trusted root too.
    static void SetUpTestSuite() {
        // Trust the test root in this prefix's current-user root store.
        ASSERT_TRUE(zqtest::TrustTestRoot(SigningDir() + L"root.cer"));
    }
};

// Each pair of file and expected subject is judged twice, by path and from the bytes in memory,
// and both answers must agree with the table.
TEST_F(FileSignature, OnlyTheExpectedPublishersIntactFilePasses) {
    // The subject is compared whole and by case: a file passes just when its signer's full subject
    // equals the given text and the signature itself holds.
    const struct {
        const wchar_t* file;
        const wchar_t* publisher;
        bool passes;
    } cases[] = {
        {L"good.exe", L"CN=Korvel", true},
        {L"good.exe", L"CN=korvel", false},          // the subject as the setting gives it
        {L"good.exe", L"Korvel", false},             // a bare name is no subject
        {L"good.exe", L"CN=Korvel, O=Korvel", false},  // every attribute counts
        {L"good.exe", L"CN=Korvel Test Root", false},  // the root is not the signer
        {L"good.exe", L"", false},
        {L"other.exe", L"CN=Korvel", false},         // another publisher under the same root
        {L"other.exe", L"CN=Other Publisher", true},
        {L"noname.exe", L"CN=Korvel", false},        // no CN, O=Korvel
        {L"noname.exe", L"O=Korvel", true},
        {L"foreignorg.exe", L"CN=Korvel", false},    // CN=Korvel of another organisation
        {L"foreignorg.exe", L"CN=Korvel, O=Other Organisation", true},
        {L"sha1.exe", L"CN=Korvel", false},          // SHA-1 digests
        {L"expired.exe", L"CN=Korvel", false},       // validity over, no time stamp
        {L"serverauth.exe", L"CN=Korvel", false},    // not for code signing
        {L"untrusted.exe", L"CN=Korvel", false},     // right name, root nobody trusts
        {L"tampered.exe", L"CN=Korvel", false},      // changed after signing
        {L"unsigned.exe", L"CN=Korvel", false},
        {L"missing.exe", L"CN=Korvel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.file) + " / " + U8(c.publisher));
        EXPECT_EQ(c.passes, VerifyFileSignature((SigningDir() + c.file).c_str(), c.publisher));
        // The CryptoAPI form alone (what runs where WinVerifyTrust cannot
        // judge a file) gives the same answer.
        std::vector<BYTE> image = ReadAll(SigningDir() + c.file);
        EXPECT_EQ(c.passes, VerifyImageSignature(image.data(), image.size(), c.publisher));
    }
}

// Which form the platform's own check takes here; logged, not asserted.
TEST_F(FileSignature, PlatformTrustCheckForTheRecord) {
    bool bUnavailable = false;
    LONG lResult = PlatformTrust((SigningDir() + L"good.exe").c_str(), bUnavailable);
    LONG lTampered = PlatformTrust((SigningDir() + L"tampered.exe").c_str(), bUnavailable);
    RecordProperty("WinVerifyTrustGood", (int)lResult);
    RecordProperty("WinVerifyTrustTampered", (int)lTampered);
    // Zero is WinVerifyTrust's answer for a trusted file. The tampered file must not get it,
    // whether the platform judged the file or could not; the good file's result is left open.
    EXPECT_NE(0, lTampered);
    printf("WinVerifyTrust: signed file 0x%08lX, tampered file 0x%08lX\n", (unsigned long)lResult,
           (unsigned long)lTampered);
}

// Starts from an image known to pass and damages one thing per case, so a refusal can be put down
// to that damage.
TEST_F(FileSignature, MalformedImagesAreRefused) {
    std::vector<BYTE> good = ReadAll(SigningDir() + L"good.exe");
    // Guards the fixed offsets used below, which index the buffer without further checks.
    ASSERT_GT(good.size(), 0x400u);
    tagSignedImage Image;
    ASSERT_TRUE(ParseSignedImage(good.data(), good.size(), Image));
    // cbCertificateTable is used as the table's offset in the file. The 8 bytes are the header of
    // the entry: its length, revision and type.
    EXPECT_LE(Image.cbCertificateTable + 8 + Image.cbSignature, good.size());
    EXPECT_TRUE(VerifyImageSignature(good.data(), good.size(), L"CN=Korvel"));

    // A PE file keeps the offset of its PE header at 0x3C.
    DWORD pe = *reinterpret_cast<const DWORD*>(&good[0x3C]);
    // Position of the certificate entry in the data directories of a 32-bit image: 24 bytes of
    // signature and file header, 96 of optional header, then four entries of 8 bytes. With pe at
    // 0x80 this is 0x118. The entry holds the table's file offset, followed by its size.
    size_t security = pe + 24 + 96 + 4 * 8;
    // Overwrites four bytes in a fresh copy, so the cases do not build on each other's damage.
    auto with = [&](size_t offset, DWORD value) {
        std::vector<BYTE> copy = good;
        memcpy(&copy[offset], &value, 4);
        return copy;
    };
    // Bytes appended inside the table, after the entry: table size and
    // entry length grown to cover them, or the table alone.
    auto appended = [&](size_t cb, BYTE fill, bool bGrowEntry) {
        std::vector<BYTE> copy = good;
        copy.insert(copy.end(), cb, fill);
        DWORD cbTable = (DWORD)(copy.size() - Image.cbCertificateTable);
        memcpy(&copy[security + 4], &cbTable, 4);
        if (bGrowEntry) memcpy(&copy[Image.cbCertificateTable], &cbTable, 4);
        return copy;
    };
    // The cut at 0x30 ends before the field at 0x3C. Entries are padded to a multiple of 8, which
    // explains at most seven zero bytes; the last case adds 64, so even zeros have to be refused
    // there.
    const struct {
        const char* name;
        std::vector<BYTE> image;
    } cases[] = {
        {"cut before the headers", std::vector<BYTE>(good.begin(), good.begin() + 0x30)},
        {"PE header offset past the end", with(0x3C, 0x7FFFFFF0)},
        {"certificate table past the end", with(security, (DWORD)good.size())},
        {"certificate table not at the end", with(security + 4, (DWORD)(good.size() - Image.cbCertificateTable - 8))},
        {"certificate table inside the headers", with(security, 16)},
        {"entry longer than the table", with(Image.cbCertificateTable, 0x7FFFFFFF)},
        {"entry shorter than its header", with(Image.cbCertificateTable, 4)},
        {"cut in the signature", std::vector<BYTE>(good.begin(), good.end() - 16)},
        {"bytes after the entry", appended(64, 0x41, false)},
        {"bytes after the signature inside the entry", appended(64, 0x41, true)},
        {"zeros past the padding", appended(64, 0, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagSignedImage Parsed;
        bool bParsed = ParseSignedImage(c.image.data(), c.image.size(), Parsed);
        // A damaged image may still parse. Then the signature must at least lie inside the buffer,
        // and the full check below has to refuse it.
        if (bParsed) {
            EXPECT_LE(Parsed.pcbSignature + Parsed.cbSignature, c.image.data() + c.image.size());
        }
        EXPECT_FALSE(VerifyImageSignature(c.image.data(), c.image.size(), L"CN=Korvel"));
    }
    // A null pointer is refused even though the size claims 100 bytes.
    EXPECT_FALSE(ParseSignedImage(nullptr, 100, Image));
}

TEST_F(FileSignature, IndirectDataDigestReaderRefusesBadDer) {
    // SEQUENCE { SEQUENCE { OID 1.3.6.1.4.1.311.2.1.15 },
    //            SEQUENCE { SEQUENCE { OID sha256, NULL }, OCTET STRING DEADBEEF } }
    const BYTE good[] = {0x30, 0x25, 0x30, 0x0C, 0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02,
                         0x01, 0x0F, 0x30, 0x15, 0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03,
                         0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x04, 0xDE, 0xAD, 0xBE, 0xEF};
    char szOid[64];
    const BYTE* pDigest = nullptr;
    size_t cbDigest = 0;
    // The sample is 39 bytes long: 2 for the outer header and 0x25, that is 37, of content. The
    // cases below change single bytes of copies of it.
    std::vector<BYTE> fixed(good, good + sizeof(good));
    ASSERT_TRUE(ParseIndirectDataDigest(fixed.data(), fixed.size(), szOid, sizeof(szOid), &pDigest, &cbDigest));
    EXPECT_STREQ("2.16.840.1.101.3.4.2.1", szOid);
    ASSERT_EQ(4u, cbDigest);
    EXPECT_EQ(0xDE, pDigest[0]);
    // With length 0 the byte at offset is replaced by value; otherwise the data is cut to that
    // length, where 1 stands for no data at all. For example, offset 34 holds the digest's length:
    // 8 there would run to byte 43, past the 39 present.
    const struct {
        const char* name;
        size_t offset;
        BYTE value;
        size_t length;
    } cases[] = {
        {"outer length past the end", 1, 0x7F, 0},
        {"indefinite length", 1, 0x80, 0},
        {"five length bytes", 1, 0x85, 0},
        {"digest not an octet string", 33, 0x05, 0},
        {"digest length past its sequence", 34, 0x08, 0},
        {"object identifier ends inside an arc", 30, 0x81, 0},
        {"cut short", 0, 0, 20},
        {"empty", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bad = fixed;
        // The value 1 is turned into a size of 0 here, because 0 in the table already means that
        // nothing is cut.
        if (c.length != 0)
            bad.resize(c.length == 1 ? 0 : c.length);
        else
            bad[c.offset] = c.value;
        EXPECT_FALSE(ParseIndirectDataDigest(bad.data(), bad.size(), szOid, sizeof(szOid), &pDigest, &cbDigest));
    }
}

// Gives each test a scratch folder with an updater already installed, so that replacing it or
// keeping it can be observed.
class UpdaterInstall : public FileSignature {
protected:
    void SetUp() override {
        m_Folder = zqtest::ScratchDir(L"CardHallUpdaterInstall");
        m_Updater = m_Folder + L"HallPatcher.exe";
        // The installed file starts as the unsigned program, which none of the tests offers as a
        // download, so its content shows whether anything was replaced.
        ASSERT_TRUE(CopyFileW((SigningDir() + L"unsigned.exe").c_str(), m_Updater.c_str(), FALSE));
    }
    // Compares the bytes of the two files, since the installed updater keeps its name whatever
    // goes in.
    bool IsInstalled(const wchar_t* file) { return ReadAll(m_Updater) == ReadAll(SigningDir() + file); }
    std::wstring m_Folder, m_Updater;
};

TEST_F(UpdaterInstall, OnlyASignedDownloadReplacesTheUpdater) {
    // The installer's working copy lies beside the target under this name and must be gone after
    // each attempt, successful or not.
    const std::wstring stage = m_Updater + L".new";
    for (const wchar_t* bad : {L"tampered.exe", L"untrusted.exe", L"other.exe", L"noname.exe", L"sha1.exe"}) {
        SCOPED_TRACE(U8(bad));
        std::wstring download = m_Folder + L"download_" + bad;
        ASSERT_TRUE(CopyFileW((SigningDir() + bad).c_str(), download.c_str(), FALSE));
        // The folder tells where the updater lives and the last argument is the subject its signer
        // must have.
        ApplyCommandLine((L"/UpdateToken:" + download).c_str(), m_Folder.c_str(), L"CN=Korvel");
        EXPECT_TRUE(IsInstalled(L"unsigned.exe"));
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(download.c_str()));  // left where it is
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(stage.c_str())) << "the checked copy goes";
    }
    // "noupdate" anywhere in the value, in any case, installs nothing.
    std::wstring download = m_Folder + L"NoUpdate.exe";
    // The file itself is good, so nothing but the word in its name can be the reason for the
    // refusal.
    ASSERT_TRUE(CopyFileW((SigningDir() + L"good.exe").c_str(), download.c_str(), FALSE));
    ApplyCommandLine((L"/UpdateToken:" + download).c_str(), m_Folder.c_str(), L"CN=Korvel");
    EXPECT_TRUE(IsInstalled(L"unsigned.exe"));

    download = m_Folder + L"fresh.exe";
    ASSERT_TRUE(CopyFileW((SigningDir() + L"good.exe").c_str(), download.c_str(), FALSE));
    // The update token comes last here, after two others, and still has to be found.
    ApplyCommandLine((L"/accountstoken:abc /passwordtoken:00 /UpdateToken:" + download).c_str(), m_Folder.c_str(),
                     L"CN=Korvel");
    EXPECT_TRUE(IsInstalled(L"good.exe"));
    // After a successful install neither the download nor the working copy is left.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(download.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(stage.c_str()));
}

TEST_F(UpdaterInstall, TheCheckedCopyBesideTheTargetIsWhatGoesIn) {
    // Zeroed first, so the revocation check is off and the subject is the one thing asked for.
    tagSignaturePolicy Policy = {};
    wcscpy(Policy.szSubject, L"CN=Korvel");
    const std::wstring stage = m_Updater + L".new";
    std::wstring download = m_Folder + L"new.exe";
    ASSERT_TRUE(CopyFileW((SigningDir() + L"good.exe").c_str(), download.c_str(), FALSE));
    // A file already lying at the stage name is replaced by the copy, not
    // taken in unchecked.
    ASSERT_TRUE(CopyFileW((SigningDir() + L"unsigned.exe").c_str(), stage.c_str(), FALSE));
    ASSERT_TRUE(InstallUpdater(download.c_str(), m_Updater.c_str(), Policy));
    EXPECT_TRUE(IsInstalled(L"good.exe"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(download.c_str()));

    // A missing download or a held target leaves the installed updater and
    // no copy beside it.
    EXPECT_FALSE(InstallUpdater((m_Folder + L"gone.exe").c_str(), m_Updater.c_str(), Policy));
    ASSERT_TRUE(CopyFileW((SigningDir() + L"good.exe").c_str(), download.c_str(), FALSE));
    // A share mode of 0 keeps everyone else from opening the target while the handle lives, so the
    // install fails although the download passes its check.
    HANDLE hHeld = CreateFileW(m_Updater.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    EXPECT_FALSE(InstallUpdater(download.c_str(), m_Updater.c_str(), Policy));
    // The handle must be closed before the comparison, because ReadAll() could not open the file
    // while it is held.
    CloseHandle(hHeld);
    EXPECT_TRUE(IsInstalled(L"good.exe"));
    // A failed install leaves the download in place; just the working copy is cleaned up.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(download.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(stage.c_str()));
}

TEST_F(FileSignature, ThePolicyIsBuiltInOrMachineWide) {
    // Without the machine-wide value the built-in subject; the lobby's
    // settings file plays no part.
    HKEY hKey = nullptr;
    // Removes what an earlier run may have left. The result is ignored, as the key usually need
    // not exist.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, SIGNATURE_POLICY_KEY);
    tagSignaturePolicy Policy = ReadSignaturePolicy();
    EXPECT_STREQ(SIGNATURE_DEFAULT_SUBJECT, Policy.szSubject);
    EXPECT_FALSE(Policy.bCheckRevocation);
    // Writes under HKEY_LOCAL_MACHINE, so the test needs the right to create keys there.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, SIGNATURE_POLICY_KEY, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &hKey, nullptr));
    const wchar_t szSubject[] = L"CN=Other Publisher";
    DWORD dwOn = 1;
    // The size is in bytes and includes the terminating null, as REG_SZ expects.
    RegSetValueExW(hKey, L"Subject", 0, REG_SZ, reinterpret_cast<const BYTE*>(szSubject), sizeof(szSubject));
    RegSetValueExW(hKey, L"CheckRevocation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwOn), sizeof(dwOn));
    RegCloseKey(hKey);
    Policy = ReadSignaturePolicy();
    // The policy has already been read into the structure, so the key can go before the checks.
    // Left behind, it would change the subject for the next reader.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, SIGNATURE_POLICY_KEY);
    EXPECT_STREQ(L"CN=Other Publisher", Policy.szSubject);
    EXPECT_TRUE(Policy.bCheckRevocation);
}

}  // namespace
